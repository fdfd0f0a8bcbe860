/*
 * Reads the audit journal through a ClientAvance built for each call over the controller's
 * session.
 */
#include "session/journal_audit_en_ligne.h"

#include "session/client_avance_session.h"

JournalAuditEnLigne::JournalAuditEnLigne(SessionController &session)
    : _session(session)
{ }

QCoro::Task<Json> JournalAuditEnLigne::entrees() const
{
    return clientAvance(_session).lire(QStringLiteral("/gestion/audit"));
}
