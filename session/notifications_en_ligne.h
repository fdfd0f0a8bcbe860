#pragma once

#include "session/envoi_en_ligne.h"

class SessionController;

// The signed-in user's notifications, as the server holds them. A read is
// kept for when the network fails (ClientAvance::lire). The uuid of a
// notification enters its address only when it is a canonical uuid;
// otherwise "uuid_invalide" is thrown and nothing is sent.
class NotificationsEnLigne
{
public:
    explicit NotificationsEnLigne(SessionController &session);

    // {"notifications": […], "non_lues": …}
    QCoro::Task<Json> liste() const;
    EnvoiEnLigne toutLire() const;
    EnvoiEnLigne lue(const QString &uuid) const;

private:
    SessionController &_session;
};
