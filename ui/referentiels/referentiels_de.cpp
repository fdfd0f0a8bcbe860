#include "ui/referentiels/referentiels_de.h"

#include "session/session_controller.h"

#include <stdexcept>

ReferentielsService &referentielsDe(SessionController &session)
{
    ReferentielsService *service = session.referentiels();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
