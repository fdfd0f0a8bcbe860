#include "ui/caisse/caisse_de.h"

#include "session/session_controller.h"

#include <stdexcept>

CaisseService &caisseDe(SessionController &session)
{
    CaisseService *caisse = session.caisse();
    if (!caisse)
        throw std::logic_error("aucune société ouverte");
    return *caisse;
}
