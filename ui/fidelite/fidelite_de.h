#pragma once

class FideliteService;
class SessionController;

// The open company's loyalty programme; the service exists whenever a
// company is open, the only time the loyalty screens are shown.
FideliteService &fideliteDe(SessionController &session);
