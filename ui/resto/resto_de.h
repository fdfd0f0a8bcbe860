#pragma once

class CommandesClients;
class RestoService;
class RestoSuiteService;
class SessionController;

// The open company's dining room; the service exists whenever a company is
// open, the only time the restaurant screens are shown.
RestoService &restoDe(SessionController &session);
// Its bookings and cancellation reasons, which live as long.
RestoSuiteService &suiteDe(SessionController &session);
// The orders customers placed with the server, which live as long.
CommandesClients &commandesClientsDe(SessionController &session);
