/*
 * Reaches the management service through the services of the session's company.
 */
#include "ui/gestion/gestion_de.h"

#include "session/services_societe.h"

GestionService &gestionDe(SessionController &session)
{
    return servicesDe(session).gestion;
}
