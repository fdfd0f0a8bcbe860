#pragma once

#include "session/envoi_en_ligne.h"

class SessionController;

// The budgets and their decisions, as the server holds them. A read is kept
// for when the network fails (ClientAvance::lire). The uuid of a budget
// enters its address only when it is a canonical uuid; otherwise
// "uuid_invalide" is thrown and nothing is sent.
class BudgetsEnLigne
{
public:
    explicit BudgetsEnLigne(SessionController &session);

    // {"budgets": […]} of that year.
    QCoro::Task<Json> budgets(int annee) const;
    // {"budget": {…}, "analyse": {…}, "lignes": […], "actions": […]}
    QCoro::Task<Json> budget(const QString &uuid) const;
    // {"action": …, "motif": …}
    EnvoiEnLigne decision(const QString &uuid) const;

private:
    SessionController &_session;
};
