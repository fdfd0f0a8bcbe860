#pragma once

#include "sync/client_avance.h"
#include "session/session_controller.h"

// The online screens' client over the controller's session: the client a call
// takes, its database and its synchronisation, as long as the controller lives.
ClientAvance clientAvance(SessionController &session, ClientAvance::Horloge horloge = &QDateTime::currentDateTime,
                          std::function<QString()> nouvelUuid = &SessionController::uuidV4);
