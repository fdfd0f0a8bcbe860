#include "action_page.h"

#include "api_exception.h"
#include "message_utilisateur.h"
#include "operation_interrompue_exception.h"
#include "snack.h"

#include <QPointer>
#include <QWidget>

namespace {

QCoro::Task<> executer(QPointer<QWidget> page, std::function<QCoro::Task<>()> action)
{
    QString echec;
    try {
        co_await action();
        co_return;
    } catch (const OperationInterrompueException &) {
        // The session the flow worked for is over: there is nothing to tell.
        co_return;
    } catch (const ApiException &erreur) {
        echec = messageUtilisateur(erreur);
    } catch (const OrvantisException &erreur) {
        echec = erreur.message();
    } catch (const std::exception &erreur) {
        qWarning("Action interrompue par une erreur inattendue : %s", erreur.what());
        echec = messageUtilisateur(erreur);
    } catch (...) {
        qWarning("Action interrompue par une erreur inattendue");
        echec = messageUtilisateur(std::exception());
    }
    if (page)
        afficherSnack(page, echec, Role::erreur);
}

} // namespace

void lancerAction(QWidget *page, std::function<QCoro::Task<>()> action)
{
    executer(QPointer<QWidget>(page), std::move(action));
}
