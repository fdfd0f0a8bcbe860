/*
 * Reads the yield of a period through a ClientAvance built for the call.
 */
#include "session/rendement_en_ligne.h"

#include "session/client_avance_session.h"

RendementEnLigne::RendementEnLigne(SessionController &session)
    : _session(session)
{ }

QCoro::Task<Json> RendementEnLigne::rendement(QDate debut, QDate fin) const
{
    // Both days go as year-month-day, whatever the language of the device.
    const Query query = {{QStringLiteral("debut"), debut.toString(Qt::ISODate)},
                         {QStringLiteral("fin"), fin.toString(Qt::ISODate)}};
    return clientAvance(_session).lire(QStringLiteral("/rendement"), query);
}
