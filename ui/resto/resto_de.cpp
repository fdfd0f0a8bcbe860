/*
 * Each function looks up the session's services through servicesDe and returns a reference to one,
 * keeping no state itself.
 */
#include "ui/resto/resto_de.h"

#include "session/services_societe.h"

RestoService &restoDe(SessionController &session)
{
    return servicesDe(session).resto;
}

RestoSuiteService &suiteDe(SessionController &session)
{
    return servicesDe(session).restoSuite;
}

CommandesClients &commandesClientsDe(SessionController &session)
{
    return servicesDe(session).commandesClients;
}
