#include "ui/projets/projets_de.h"

#include "session/session_controller.h"

#include <stdexcept>

ProjetsService &projetsDe(SessionController &session)
{
    ProjetsService *service = session.projets();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
