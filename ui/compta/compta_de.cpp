#include "ui/compta/compta_de.h"

#include "session/session_controller.h"

#include <stdexcept>

ComptaService &comptaDe(SessionController &session)
{
    ComptaService *service = session.compta();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
