/*
 * Lets a coroutine wait for a widget's destruction: the destroyed signal starts a zero timer,
 * which resumes the coroutine from the event loop.
 */
#include "fermeture_page.h"

#include <QTimer>

#include <coroutine>

namespace {

struct Disparition
{
    QPointer<QWidget> page;

    bool await_ready() const { return page.isNull(); }

    void await_suspend(std::coroutine_handle<> suite)
    {
        QObject::connect(page, &QObject::destroyed, [suite] { QTimer::singleShot(0, [suite] { suite.resume(); }); });
    }

    void await_resume() const {}
};

} // namespace

QCoro::Task<> fermeture(QPointer<QWidget> page)
{
    co_await Disparition{page};
}
