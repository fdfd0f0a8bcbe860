/*
 * Builds a ClientAvance whose three accessors reach the session only when they are called, each
 * through a weak pointer. A session destroyed during a wait turns the next access into
 * OperationInterrompueException instead of a dangling reference.
 */
#include "session/client_avance_session.h"

#include "socle/base/operation_interrompue_exception.h"
#include "sync/sync_service.h"

#include <QPointer>

namespace {

// The session a call resumes for, unless it ended during the wait.
SessionController &toujoursLa(const QPointer<SessionController> &session)
{
    if (!session)
        throw OperationInterrompueException();
    return *session;
}

} // namespace

ClientAvance clientAvance(SessionController &session, ClientAvance::Horloge horloge,
                          std::function<QString()> nouvelUuid)
{
    const QPointer<SessionController> suivie(&session);
    ClientAvance::Session acces{
        .apiConnectee = [suivie] { return toujoursLa(suivie).apiConnectee(); },
        .db = [suivie] { return toujoursLa(suivie).db(); },
        .synchroniser =
            [suivie] {
                // Does nothing while the session has no running synchronisation; a session that is
                // gone still throws.
                if (SynchroSession *synchro = toujoursLa(suivie).synchro(); synchro && synchro->service())
                    synchro->service()->synchroniser();
            },
    };
    return ClientAvance(std::move(acces), std::move(horloge), std::move(nouvelUuid));
}
