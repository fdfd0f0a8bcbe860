#pragma once

#include "core/api_v1.h"

#include <QCoro/QCoroTask>

class SessionController;

// The company-wide reports the server computes over every device's data.
// A call needs only the controller, so the object may go before its calls
// end; every failure is the server client's ApiException.
class RapportsEnLigne
{
public:
    explicit RapportsEnLigne(SessionController &session);

    // The report's reply as the server sends it.
    QCoro::Task<Json> rapport(QString cle, Query query);

private:
    SessionController &_session;
};
