#include "ui/fne/fne_de.h"

#include "session/session_controller.h"

#include <stdexcept>

FneService &fneDe(SessionController &session)
{
    FneService *service = session.fne();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
