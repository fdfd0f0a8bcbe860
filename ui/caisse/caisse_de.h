#pragma once

class CaisseService;
class SessionController;

// The open company's till; the service exists whenever a company is open,
// the only time the till screens are shown.
CaisseService &caisseDe(SessionController &session);
