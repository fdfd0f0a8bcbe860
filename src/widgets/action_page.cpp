/*
 * Runs a page's coroutine detached from its caller and turns what escapes it into a message. An
 * interrupted operation ends silently; any other failure goes through texteEchec, which logs the
 * unexpected ones, then to a snack bar.
 */
#include "src/widgets/action_page.h"

#include "data/orvantis_exception.h"
#include "src/services/message_utilisateur.h"
#include "src/services/operation_interrompue_exception.h"
#include "src/widgets/snack.h"
#include "src/widgets/traces_widgets.h"

#include <QPointer>
#include <QWidget>

namespace {

QCoro::Task<> executer(QPointer<QWidget> page, std::function<QCoro::Task<>()> action)
{
    // Holds the failure beyond its handler, so that the message is built and shown outside the
    // catch block.
    std::exception_ptr echec;
    try {
        co_await action();
        co_return;
    } catch (const OperationInterrompueException &) {
        // The session the flow worked for is over: there is nothing to tell.
        co_return;
    } catch (...) {
        echec = std::current_exception();
    }
    // Built before the page is checked, so an unexpected failure is logged even when the page is
    // gone.
    const QString texte = texteEchec(echec);
    if (page)
        afficherSnack(page, texte, Role::erreur);
}

} // namespace

void lancerAction(QWidget *page, std::function<QCoro::Task<>()> action)
{
    // The task is dropped, not awaited: a QCoro task starts at once and runs on to its end by
    // itself.
    executer(QPointer<QWidget>(page), std::move(action));
}

QString texteEchec(const std::exception_ptr &echec)
{
    // Thrown again only to sort it by type; echec must not be null.
    try {
        std::rethrow_exception(echec);
    } catch (const OrvantisException &) {
        // A refusal of the system's own, said in its message.
    } catch (const std::exception &erreur) {
        qCWarning(tracesWidgets, "Action interrompue par une erreur inattendue : %s", erreur.what());
    } catch (...) {
        qCWarning(tracesWidgets, "Action interrompue par une erreur inattendue");
    }
    return messageEchec(echec);
}
