/*
 * Picks the property service out of the company's services.
 */
#include "ui/biens/biens_de.h"

#include "session/services_societe.h"

BiensService &biensDe(SessionController &session)
{
    return servicesDe(session).biens;
}
