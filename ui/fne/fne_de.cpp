/*
 * Reaches the e-invoice service through the services of the session's company.
 */
#include "ui/fne/fne_de.h"

#include "session/services_societe.h"

FneService &fneDe(SessionController &session)
{
    return servicesDe(session).fne;
}
