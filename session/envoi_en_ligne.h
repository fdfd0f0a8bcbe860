#pragma once

#include "sync/client_avance.h"

// A decision addressed to one record of the server, its address checked when
// made: a page makes it before the dialogs the decision needs, so that a
// record the server named unreadably is refused before anything is asked,
// then sends it. It may be sent after its reader and page have gone.
class EnvoiEnLigne
{
public:
    EnvoiEnLigne(ClientAvance client, QString chemin);

    // ClientAvance::envoyer: sent, or queued when the outbox knows it.
    QCoro::Task<Json> envoyer(std::optional<Json> corps = std::nullopt) const;

private:
    ClientAvance _client;
    QString _chemin;
};
