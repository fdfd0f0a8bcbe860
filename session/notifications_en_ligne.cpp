/*
 * Reads the notifications and prepares the two ways of marking them read, all at once or one by
 * one. Marking returns an EnvoiEnLigne, so nothing leaves until its envoyer is called.
 */
#include "session/notifications_en_ligne.h"

#include "session/client_avance_session.h"
#include "sync/segment_uuid.h"

NotificationsEnLigne::NotificationsEnLigne(SessionController &session)
    : _session(session)
{ }

QCoro::Task<Json> NotificationsEnLigne::liste() const
{
    return clientAvance(_session).lire(QStringLiteral("/notifications"));
}

EnvoiEnLigne NotificationsEnLigne::toutLire() const
{
    return EnvoiEnLigne(clientAvance(_session), QStringLiteral("/notifications/tout-lire"));
}

EnvoiEnLigne NotificationsEnLigne::lue(const QString &uuid) const
{
    return EnvoiEnLigne(clientAvance(_session),
                        QStringLiteral("/notifications/") + segmentUuid(uuid) + QStringLiteral("/lire"));
}
