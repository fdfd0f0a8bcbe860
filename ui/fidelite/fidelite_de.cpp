/*
 * Reaches the loyalty service through the services of the session's company.
 */
#include "ui/fidelite/fidelite_de.h"

#include "session/services_societe.h"

FideliteService &fideliteDe(SessionController &session)
{
    return servicesDe(session).fidelite;
}
