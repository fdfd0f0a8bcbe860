/*
 * Reads the closing corrections still awaiting a decision and prepares the sending of one. Both go
 * through a ClientAvance made for the call.
 */
#include "session/corrections_cloture_en_ligne.h"

#include "session/client_avance_session.h"
#include "sync/segment_uuid.h"

CorrectionsClotureEnLigne::CorrectionsClotureEnLigne(SessionController &session)
    : _session(session)
{ }

QCoro::Task<Json> CorrectionsClotureEnLigne::demandees() const
{
    const Query query = {{QStringLiteral("statut"), QStringLiteral("demandee")}};
    return clientAvance(_session).lire(QStringLiteral("/regularisations-cloture"), query);
}

EnvoiEnLigne CorrectionsClotureEnLigne::decision(const QString &uuid) const
{
    // segmentUuid runs while the address is built, so a bad uuid throws here, before there is
    // anything to send.
    return EnvoiEnLigne(clientAvance(_session),
                        QStringLiteral("/regularisations-cloture/") + segmentUuid(uuid) + QStringLiteral("/decision"));
}
