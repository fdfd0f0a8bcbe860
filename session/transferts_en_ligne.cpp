/*
 * Builds the server paths of the stock transfers and hands them to the session's advance client.
 * Reads go out through its lire, while an action becomes an EnvoiEnLigne bound to its path, left
 * to the caller.
 */
#include "session/transferts_en_ligne.h"

#include "session/client_avance_session.h"
#include "sync/segment_uuid.h"

namespace {

QString adresse(const QString &uuid)
{
    return QStringLiteral("/transferts/") + segmentUuid(uuid);
}

QString verbe(TransfertsEnLigne::Action action)
{
    switch (action) {
    case TransfertsEnLigne::Action::envoyer:
        return QStringLiteral("envoyer");
    case TransfertsEnLigne::Action::recevoir:
        return QStringLiteral("recevoir");
    case TransfertsEnLigne::Action::annuler:
        return QStringLiteral("annuler");
    }
    // The switch has no default, so a new Action needs its own case: reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

TransfertsEnLigne::TransfertsEnLigne(SessionController &session)
    : _session(session)
{ }

QCoro::Task<Json> TransfertsEnLigne::liste() const
{
    return clientAvance(_session).lire(QStringLiteral("/transferts"));
}

QCoro::Task<Json> TransfertsEnLigne::detail(const QString &uuid) const
{
    return clientAvance(_session).lire(adresse(uuid));
}

EnvoiEnLigne TransfertsEnLigne::action(const QString &uuid, Action action) const
{
    // Sending transfer U gives "/transferts/U/envoyer".
    return EnvoiEnLigne(clientAvance(_session), adresse(uuid) + QLatin1Char('/') + verbe(action));
}
