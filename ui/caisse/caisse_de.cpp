/*
 * Returns the till held among the open company's services.
 */
#include "ui/caisse/caisse_de.h"

#include "session/services_societe.h"

CaisseService &caisseDe(SessionController &session)
{
    return servicesDe(session).caisse;
}
