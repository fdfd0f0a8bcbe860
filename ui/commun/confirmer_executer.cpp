/*
 * Chains a question and an operation in one coroutine, giving the result of executer.
 */
#include "ui/commun/confirmer_executer.h"

#include "socle/widgets/confirmer.h"
#include "socle/widgets/navigateur.h"
#include "ui/commun/executer.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<bool> confirmerPuisExecuter(QWidget *page, SessionController &session, QString titre, QString message,
                                        std::function<void()> operation, QString succes, QString bouton)
{
    const QPointer<QWidget> moi(page);
    const bool confirme = co_await confirmer(page, titre, message, bouton);
    // The page may be destroyed or left while the question is open, so it is tested before being
    // used again.
    if (!confirme || !estAffichee(moi))
        co_return false;
    co_return executer(page, session, operation, succes);
}
