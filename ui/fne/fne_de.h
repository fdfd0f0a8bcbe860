#pragma once

class FneService;
class SessionController;

// The open company's e-invoice service; it exists whenever a company is
// open, the only time its pages are shown. They run its operations through
// executer(), which shows its refusals in red.
FneService &fneDe(SessionController &session);
