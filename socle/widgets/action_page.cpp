/*
 * Runs a page's steps, plain or coroutine, and turns what they throw into an exception_ptr to be
 * sorted and shown. lancerAction and reussir catch through echecDeTache and echecDe, then pass a
 * failure to signalerEchec, which drops interruptions and shows the words that texteEchec finds. A
 * null exception_ptr means success, and must be ruled out before estInterruption or texteEchec,
 * which rethrow what they are given.
 */
#include "socle/widgets/action_page.h"

#include "data/orvantis_exception.h"
#include "socle/base/message_utilisateur.h"
#include "socle/base/operation_interrompue_exception.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/traces_widgets.h"

#include <QPointer>
#include <QWidget>

namespace {

// The page may be destroyed while the action is suspended; the QPointer then hands signalerEchec a
// null page.
QCoro::Task<> executer(QPointer<QWidget> page, std::function<QCoro::Task<>()> action)
{
    const std::exception_ptr echec = co_await echecDeTache(std::move(action));
    if (echec)
        signalerEchec(page, echec);
}

} // namespace

void lancerAction(QWidget *page, std::function<QCoro::Task<>()> action)
{
    executer(QPointer<QWidget>(page), std::move(action));
}

bool reussir(QWidget *page, const std::function<void()> &etape)
{
    const std::exception_ptr echec = echecDe(etape);
    if (echec)
        signalerEchec(page, echec);
    return !echec;
}

void signalerEchec(QWidget *page, const std::exception_ptr &echec, const QString &prefixe)
{
    if (estInterruption(echec))
        return;
    // Built before the page is tested, because texteEchec also does the logging.
    const QString texte = prefixe + texteEchec(echec);
    if (page)
        afficherSnack(page, texte, Role::erreur);
}

std::exception_ptr echecDe(const std::function<void()> &etape)
{
    try {
        etape();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

QCoro::Task<EchecAttendu> echecDeTache(std::function<QCoro::Task<>()> tache)
{
    try {
        // tache is held by value in this coroutine's frame, so the captures it reads last until
        // the await ends.
        co_await tache();
    } catch (...) {
        co_return EchecAttendu{std::current_exception()};
    }
    co_return EchecAttendu{};
}

bool estInterruption(const std::exception_ptr &echec)
{
    try {
        std::rethrow_exception(echec);
    } catch (const OperationInterrompueException &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString texteEchec(const std::exception_ptr &echec)
{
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
