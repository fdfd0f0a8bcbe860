#include "ui/resto/resto_de.h"

#include "session/session_controller.h"

#include <stdexcept>

RestoService &restoDe(SessionController &session)
{
    RestoService *service = session.resto();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}

RestoSuiteService &suiteDe(SessionController &session)
{
    RestoSuiteService *service = session.restoSuite();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
