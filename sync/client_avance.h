#pragma once

#include "api_v1.h"
#include "session_controller.h"

#include <QDateTime>

#include <functional>
#include <optional>

// The online screens' way to the server: reads kept for when the network
// fails, and decisions queued in the outbox when it does. A call copies what
// it needs when it starts, so the client may go before its calls end; one
// whose session controller ends meanwhile stops with
// OperationInterrompueException.
class ClientAvance
{
public:
    using Horloge = std::function<QDateTime()>;

    explicit ClientAvance(SessionController &session, Horloge horloge = &QDateTime::currentDateTime,
                          std::function<QString()> nouvelUuid = &SessionController::uuidV4);

    // The server's reply, kept; without network, the copy last kept marked
    // "_hors_ligne" with its "_cache_le", or the network failure when none.
    QCoro::Task<Json> lire(QString chemin, std::optional<Query> query = std::nullopt);
    // A decision the outbox knows is queued instead of sent while earlier
    // ones wait, or when the network fails: {"ok": true, "en_attente": true},
    // and a synchronisation starts. Any other failure is thrown.
    QCoro::Task<Json> envoyer(QString chemin, std::optional<Json> corps = std::nullopt);

private:
    SessionController &_session;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
};
