/*
 * Reaches the service through servicesDe at each call and keeps no reference to it.
 */
#include "ui/referentiels/referentiels_de.h"

#include "session/services_societe.h"

ReferentielsService &referentielsDe(SessionController &session)
{
    return servicesDe(session).referentiels;
}
