/*
 * Reads the projects awaiting a decision and prepares the decision on one of them. Preparing sends
 * nothing: the caller gives the body later, to EnvoiEnLigne::envoyer.
 */
#include "session/projets_en_ligne.h"

#include "session/client_avance_session.h"
#include "sync/segment_uuid.h"

ProjetsEnLigne::ProjetsEnLigne(SessionController &session)
    : _session(session)
{ }

QCoro::Task<Json> ProjetsEnLigne::projets() const
{
    return clientAvance(_session).lire(QStringLiteral("/gestion/projets"));
}

EnvoiEnLigne ProjetsEnLigne::decision(const QString &uuid) const
{
    return EnvoiEnLigne(clientAvance(_session),
                        QStringLiteral("/gestion/projets/") + segmentUuid(uuid) + QStringLiteral("/decision"));
}
