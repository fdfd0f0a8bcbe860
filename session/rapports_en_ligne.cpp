/*
 * Fetches one report with a client built for the call, keeping no copy, so it fails when the
 * network does.
 */
#include "session/rapports_en_ligne.h"

#include "session/session_controller.h"

RapportsEnLigne::RapportsEnLigne(SessionController &session)
    : _session(session)
{
}

QCoro::Task<Json> RapportsEnLigne::rapport(QString cle, Query query)
{
    SessionController &session = _session;
    const auto api = co_await session.apiConnectee();
    co_return co_await api->rapport(cle, query);
}
