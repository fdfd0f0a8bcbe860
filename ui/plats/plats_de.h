#pragma once

class PlatsService;
class SessionController;

// The open company's dish and menu compositions; the service exists whenever
// a company is open, the only time their pages are shown.
PlatsService &platsDe(SessionController &session);
