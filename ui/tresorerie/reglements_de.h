#pragma once

class DepensesService;
class PaiementsService;
class SessionController;

// The open company's payment and expense services; they exist whenever a
// company is open, the only time their pages are shown.
PaiementsService &paiementsDe(SessionController &session);
DepensesService &depensesDe(SessionController &session);
