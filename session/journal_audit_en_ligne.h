#pragma once

#include "core/api_v1.h"

class SessionController;

// The company's audit journal, as the server holds it. A read is kept for
// when the network fails (ClientAvance::lire).
class JournalAuditEnLigne
{
public:
    explicit JournalAuditEnLigne(SessionController &session);

    // {"entrees": […]}
    QCoro::Task<Json> entrees() const;

private:
    SessionController &_session;
};
