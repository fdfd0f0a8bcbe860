/*
 * Picks the projects service out of the session's company services.
 */
#include "ui/projets/projets_de.h"

#include "session/services_societe.h"

ProjetsService &projetsDe(SessionController &session)
{
    return servicesDe(session).projets;
}
