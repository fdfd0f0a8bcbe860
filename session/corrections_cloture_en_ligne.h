#pragma once

#include "session/envoi_en_ligne.h"

class SessionController;

// The closing corrections asked of a holder of the approval right, as the
// server holds them. A read is kept for when the network fails
// (ClientAvance::lire). The uuid of a request enters its address only when it
// is a canonical uuid; otherwise "uuid_invalide" is thrown and nothing is
// sent.
class CorrectionsClotureEnLigne
{
public:
    explicit CorrectionsClotureEnLigne(SessionController &session);

    // {"regularisations": […]} still waiting for a decision.
    QCoro::Task<Json> demandees() const;
    // {"decision": "approuver"} or {"decision": "refuser", "motif": …}
    EnvoiEnLigne decision(const QString &uuid) const;

private:
    SessionController &_session;
};
