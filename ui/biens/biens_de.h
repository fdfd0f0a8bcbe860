#pragma once

class BiensService;
class SessionController;

// The open company's property service; it exists whenever a company is
// open, the only time the property pages are shown.
BiensService &biensDe(SessionController &session);
