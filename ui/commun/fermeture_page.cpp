/*
 * Suspends a coroutine until its page is destroyed or, after a change of routes, no longer shown.
 * A page whose parent is no Navigateur is watched for its destruction alone.
 */
#include "ui/commun/fermeture_page.h"

#include "socle/widgets/navigateur.h"

#include <QTimer>

#include <coroutine>
#include <memory>

namespace {

struct Fermeture
{
    QPointer<QWidget> page;

    bool await_ready() const { return !estAffichee(page); }

    void await_suspend(std::coroutine_handle<> suite)
    {
        // Both connections share this flag: a page taken off the stack and then deleted triggers
        // both, and resuming the same suspension twice is undefined behaviour.
        auto repris = std::make_shared<bool>(false);
        auto reprendre = [suite, repris] {
            if (std::exchange(*repris, true))
                return;
            QTimer::singleShot(0, [suite] { suite.resume(); });
        };
        QObject::connect(page, &QObject::destroyed, reprendre);
        if (auto *pile = qobject_cast<Navigateur *>(page->parentWidget())) {
            QObject::connect(pile, &Navigateur::routesChangees, page, [page = page, reprendre] {
                if (!estAffichee(page))
                    reprendre();
            });
        }
    }

    void await_resume() const {}
};

} // namespace

QCoro::Task<> fermeture(QPointer<QWidget> page)
{
    // A named awaiter: GCC 12 destroys a braced one built in the operand twice.
    Fermeture attente{std::move(page)};
    co_await attente;
}
