/*
 * Turns each budget operation into a path for the session's ClientAvance: the two reads go through
 * lire, while a decision gives back an EnvoiEnLigne.
 */
#include "session/budgets_en_ligne.h"

#include "session/client_avance_session.h"
#include "sync/segment_uuid.h"

namespace {

QString adresse(const QString &uuid)
{
    return QStringLiteral("/budgets/") + segmentUuid(uuid);
}

} // namespace

BudgetsEnLigne::BudgetsEnLigne(SessionController &session)
    : _session(session)
{ }

QCoro::Task<Json> BudgetsEnLigne::budgets(int annee) const
{
    const Query query = {{QStringLiteral("annee"), QString::number(annee)}};
    return clientAvance(_session).lire(QStringLiteral("/budgets"), query);
}

QCoro::Task<Json> BudgetsEnLigne::budget(const QString &uuid) const
{
    // This is not a coroutine: adresse runs during the call, so an invalid uuid throws here and
    // not when the task is awaited.
    return clientAvance(_session).lire(adresse(uuid));
}

EnvoiEnLigne BudgetsEnLigne::decision(const QString &uuid) const
{
    return EnvoiEnLigne(clientAvance(_session), adresse(uuid) + QStringLiteral("/decision"));
}
