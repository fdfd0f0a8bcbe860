/*
 * Reads the reserve and the user's own authorisations, and prepares withdrawals and extensions on
 * one authorisation. Both preparations take their address from one helper, so the uuid check
 * cannot be missed by either.
 */
#include "session/reserve_en_ligne.h"

#include "session/client_avance_session.h"
#include "sync/segment_uuid.h"

namespace {

QString adresse(const QString &uuid, const char *verbe)
{
    // With "retirer" this gives /reserve/autorisations/, the checked uuid, then /retirer.
    return QStringLiteral("/reserve/autorisations/") + segmentUuid(uuid) + QLatin1Char('/') + QLatin1StringView(verbe);
}

} // namespace

ReserveEnLigne::ReserveEnLigne(SessionController &session)
    : _session(session)
{ }

QCoro::Task<Json> ReserveEnLigne::reserve() const
{
    return clientAvance(_session).lire(QStringLiteral("/reserve"));
}

QCoro::Task<Json> ReserveEnLigne::mesAutorisations() const
{
    return clientAvance(_session).lire(QStringLiteral("/reserve/mes-autorisations"));
}

EnvoiEnLigne ReserveEnLigne::retrait(const QString &uuid) const
{
    return EnvoiEnLigne(clientAvance(_session), adresse(uuid, "retirer"));
}

EnvoiEnLigne ReserveEnLigne::rallonge(const QString &uuid) const
{
    return EnvoiEnLigne(clientAvance(_session), adresse(uuid, "rallonge"));
}
