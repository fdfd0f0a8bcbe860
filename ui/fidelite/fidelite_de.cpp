#include "ui/fidelite/fidelite_de.h"

#include "session/session_controller.h"

#include <stdexcept>

FideliteService &fideliteDe(SessionController &session)
{
    FideliteService *service = session.fidelite();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
