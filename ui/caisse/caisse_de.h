#pragma once

class CaisseService;
class SessionController;

// The open company's till; it exists whenever a company is open, the only
// time the till's screens are shown.
CaisseService &caisseDe(SessionController &session);
