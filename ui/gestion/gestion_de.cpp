#include "ui/gestion/gestion_de.h"

#include "session/session_controller.h"

#include <stdexcept>

GestionService &gestionDe(SessionController &session)
{
    GestionService *service = session.gestion();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
