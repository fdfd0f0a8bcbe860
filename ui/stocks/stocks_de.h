#pragma once

class SessionController;
class StocksService;

// The open company's stock; the service exists whenever a company is open,
// the only time the stock screens are shown.
StocksService &stocksDe(SessionController &session);
