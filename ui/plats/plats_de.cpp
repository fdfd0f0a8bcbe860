/*
 * Picks the dishes service out of the open company's services.
 */
#include "ui/plats/plats_de.h"

#include "session/services_societe.h"

PlatsService &platsDe(SessionController &session)
{
    return servicesDe(session).plats;
}
