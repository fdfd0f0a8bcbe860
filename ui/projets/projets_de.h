#pragma once

class ProjetsService;
class SessionController;

// The open company's projects service; it exists whenever a company is
// open, the only time the project pages are shown.
ProjetsService &projetsDe(SessionController &session);
