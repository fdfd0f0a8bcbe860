#pragma once

#include "session/envoi_en_ligne.h"

class SessionController;

// The projects waiting for a decision, with their profitability, as the
// server holds them. A read is kept for when the network fails
// (ClientAvance::lire). The uuid of a project enters its address only when
// it is a canonical uuid; otherwise "uuid_invalide" is thrown and nothing is
// sent.
class ProjetsEnLigne
{
public:
    explicit ProjetsEnLigne(SessionController &session);

    // {"projets": […]}
    QCoro::Task<Json> projets() const;
    // {"action": …, "motif": …}
    EnvoiEnLigne decision(const QString &uuid) const;

private:
    SessionController &_session;
};
