/*
 * Reaches the accounting service through the services attached to the session.
 */
#include "ui/compta/compta_de.h"

#include "session/services_societe.h"

ComptaService &comptaDe(SessionController &session)
{
    return servicesDe(session).compta;
}
