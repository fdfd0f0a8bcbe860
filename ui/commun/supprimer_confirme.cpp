/*
 * The confirmation suspends the coroutine, so the page is watched through a guarded pointer and
 * tested again before anything is deleted.
 */
#include "ui/commun/supprimer_confirme.h"

#include "socle/widgets/confirmer.h"
#include "socle/widgets/navigateur.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"

#include <QPointer>
#include <QWidget>

// Texts and deletion come by value: the caller's own may be gone when the answer arrives.
QCoro::Task<> supprimerConfirme(QWidget *page, SessionController &session, QString question, QString detail,
                                std::function<void()> suppression, QString succes)
{
    const QPointer<QWidget> moi(page);
    const bool confirme = co_await confirmer(page, question, detail);
    if (!confirme || !estAffichee(moi))
        co_return;
    if (executer(page, session, suppression, succes))
        fermerPage(page);
}
