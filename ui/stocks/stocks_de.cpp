/*
 * Hands out the stocks member of the session's services, without copying it.
 */
#include "ui/stocks/stocks_de.h"

#include "session/services_societe.h"

StocksService &stocksDe(SessionController &session)
{
    return servicesDe(session).stocks;
}
