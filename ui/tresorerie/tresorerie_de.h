#pragma once

class CoffreOperations;
class CompteOperations;
class SessionController;

// The open company's operations on its safes and counters, and on its
// accounts; they exist whenever a company is open, the only time the
// treasury's operation pages are shown.
CoffreOperations &coffresDe(SessionController &session);
CompteOperations &comptesDe(SessionController &session);
