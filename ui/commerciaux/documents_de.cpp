#include "ui/commerciaux/documents_de.h"

#include "session/session_controller.h"

#include <stdexcept>

DocumentsService &documentsDe(SessionController &session)
{
    DocumentsService *service = session.documents();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
