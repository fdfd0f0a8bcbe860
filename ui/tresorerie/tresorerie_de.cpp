/*
 * Fetches the safe and account services from the session's set of company services.
 */
#include "ui/tresorerie/tresorerie_de.h"

#include "session/services_societe.h"

CoffreOperations &coffresDe(SessionController &session)
{
    return servicesDe(session).coffres;
}

CompteOperations &comptesDe(SessionController &session)
{
    return servicesDe(session).comptes;
}
