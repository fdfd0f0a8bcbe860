#pragma once

#include "core/api_v1.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

class AppDatabase;

// The online screens' way to the server: reads kept for when the network
// fails, and decisions queued in the outbox when it does. A call copies what
// it needs when it starts, so the client may go before its calls end; one
// whose session ends meanwhile stops with OperationInterrompueException.
class ClientAvance
{
public:
    using Horloge = std::function<QDateTime()>;

    // What a call reaches through the signed-in session; each throws
    // OperationInterrompueException once the session is gone.
    struct Session
    {
        // A new client with the token and company code stored at each call.
        std::function<QCoro::Task<std::unique_ptr<ApiOrvantis>>()> apiConnectee;
        // The open database, or none once signed out.
        std::function<AppDatabase *()> db;
        // Starts a synchronisation, when the session runs one.
        std::function<void()> synchroniser;
    };

    ClientAvance(Session session, Horloge horloge, std::function<QString()> nouvelUuid);

    // The server's reply, kept; without network, the copy last kept marked
    // "_hors_ligne" with its "_cache_le", or the network failure when none.
    QCoro::Task<Json> lire(QString chemin, std::optional<Query> query = std::nullopt);
    // A decision the outbox knows is queued instead of sent while earlier
    // ones wait, or when it could not leave for want of network: {"ok": true,
    // "en_attente": true}, and a synchronisation starts. When its answer is
    // lost, its item is read again first (GestionAvancee::envoyerOuEnfiler).
    // Any other failure is thrown.
    QCoro::Task<Json> envoyer(QString chemin, std::optional<Json> corps = std::nullopt);

private:
    Session _session;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
};
