#include "ui/plats/plats_de.h"

#include "session/session_controller.h"

#include <stdexcept>

PlatsService &platsDe(SessionController &session)
{
    PlatsService *service = session.plats();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
