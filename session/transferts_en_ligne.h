#pragma once

#include "session/envoi_en_ligne.h"

class SessionController;

// The stock transfers between stores, as the server holds them. A read is
// kept for when the network fails (ClientAvance::lire). The uuid of a
// transfer enters its address only when it is a canonical uuid; otherwise
// "uuid_invalide" is thrown and nothing is sent.
class TransfertsEnLigne
{
public:
    enum class Action { envoyer, recevoir, annuler };

    explicit TransfertsEnLigne(SessionController &session);

    // {"transferts": […], "peut_gerer": …}
    QCoro::Task<Json> liste() const;
    // {"transfert": {…, "lignes": […]}, "peut_gerer": …}
    QCoro::Task<Json> detail(const QString &uuid) const;
    // A cancellation carries its {"motif": …}.
    EnvoiEnLigne action(const QString &uuid, Action action) const;

private:
    SessionController &_session;
};
