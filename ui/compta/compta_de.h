#pragma once

class ComptaService;
class SessionController;

// The open company's accounting service; it exists whenever a company is
// open, the only time the accounting pages are shown. The pages run its
// operations through executer(), which shows its refusals in red.
ComptaService &comptaDe(SessionController &session);
