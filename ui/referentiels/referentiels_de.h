#pragma once

class ReferentielsService;
class SessionController;

// The open company's reference-list service; it exists whenever a company is
// open, the only time these pages are shown.
ReferentielsService &referentielsDe(SessionController &session);
