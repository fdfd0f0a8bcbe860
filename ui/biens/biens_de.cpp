#include "ui/biens/biens_de.h"

#include "session/session_controller.h"

#include <stdexcept>

BiensService &biensDe(SessionController &session)
{
    BiensService *service = session.biens();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
