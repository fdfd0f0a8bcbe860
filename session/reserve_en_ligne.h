#pragma once

#include "session/envoi_en_ligne.h"

class SessionController;

// The product reserve and its withdrawal authorisations, as the server holds
// them. A read is kept for when the network fails (ClientAvance::lire). The
// uuid of an authorisation enters its address only when it is a canonical
// uuid; otherwise "uuid_invalide" is thrown and nothing is sent.
class ReserveEnLigne
{
public:
    explicit ReserveEnLigne(SessionController &session);

    // The manager's view: {"reserves": […], "autorisations": […]}.
    QCoro::Task<Json> reserve() const;
    // The authorisations given to the signed-in user.
    QCoro::Task<Json> mesAutorisations() const;
    // {"quantite": …, "motif": …}
    EnvoiEnLigne retrait(const QString &uuid) const;
    // {"quantite": …, "completer": true}
    EnvoiEnLigne rallonge(const QString &uuid) const;

private:
    SessionController &_session;
};
