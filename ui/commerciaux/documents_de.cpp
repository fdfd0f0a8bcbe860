/*
 * Gives pages the documents service held among the session's company services.
 */
#include "ui/commerciaux/documents_de.h"

#include "session/services_societe.h"

DocumentsService &documentsDe(SessionController &session)
{
    return servicesDe(session).documents;
}
