#pragma once

#include "core/api_v1.h"

#include <QDate>

class SessionController;

// What each department and person yielded over a period, as the server
// works it out. A read is kept for when the network fails (ClientAvance::lire).
class RendementEnLigne
{
public:
    explicit RendementEnLigne(SessionController &session);

    // {"total": {…}, "departements": […], "personnes": […]} from the first
    // day to the last, both included.
    QCoro::Task<Json> rendement(QDate debut, QDate fin) const;

private:
    SessionController &_session;
};
