/*
 * Runs a page's action at once and turns any exception into an error message and false. After a
 * success, it requests a sync if a scheduler exists, then shows the optional message.
 */
#include "executer.h"

#include "action_page.h"
#include "planificateur_synchro.h"
#include "session_controller.h"
#include "snack.h"

bool executer(QWidget *page, SessionController &session, const std::function<void()> &action,
              const std::optional<QString> &succes)
{
    try {
        action();
    } catch (...) {
        afficherSnack(page, texteEchec(std::current_exception()), Role::erreur);
        return false;
    }
    if (auto *synchro = session.synchro(); synchro && synchro->planificateur())
        synchro->planificateur()->demander();
    if (succes)
        afficherSnack(page, *succes);
    return true;
}
