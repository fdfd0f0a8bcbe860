/*
 * Runs a page's action and stops at once if it fails. After a success it asks for a run when the
 * session has a scheduler, then shows the text.
 */
#include "ui/commun/executer.h"

#include "socle/widgets/action_page.h"
#include "sync/planificateur_synchro.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"

bool executer(QWidget *page, SessionController &session, const std::function<void()> &action,
              const std::optional<QString> &succes)
{
    if (!reussir(page, action))
        return false;
    if (auto *synchro = session.synchro(); synchro && synchro->planificateur())
        synchro->planificateur()->demander();
    if (succes)
        afficherSnack(page, *succes);
    return true;
}
