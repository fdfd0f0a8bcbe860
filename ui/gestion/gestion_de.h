#pragma once

class GestionService;
class SessionController;

// The open company's management service; it exists whenever a company is
// open, the only time the management pages are shown.
GestionService &gestionDe(SessionController &session);
