#include "ui/stocks/stocks_de.h"

#include "session/session_controller.h"

#include <stdexcept>

StocksService &stocksDe(SessionController &session)
{
    StocksService *service = session.stocks();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}
