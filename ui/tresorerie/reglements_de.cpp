/*
 * Fetches the payment and expense services from the session's set of company services.
 */
#include "ui/tresorerie/reglements_de.h"

#include "session/services_societe.h"

PaiementsService &paiementsDe(SessionController &session)
{
    return servicesDe(session).paiements;
}

DepensesService &depensesDe(SessionController &session)
{
    return servicesDe(session).depenses;
}
