/*
 * Builds the staff service's parts on one shared context and gives its two static helpers.
 */
#include "rh/rh_service.h"

#include "data/requete_surveillee.h"
#include "data/rh/rh_jours_ouvrables.h"

// _lectures must stay declared first in the class, since the other three are built with it.
RhService::RhService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _lectures(db)
    , _employes(_contexteLocal(), _lectures)
    , _conges(_contexteLocal(), _lectures)
    , _presences(_contexteLocal(), _lectures)
{
}

RhService::~RhService() = default;

QString RhService::nomComplet(const EmployeLocal &employe)
{
    const QString prenom = employe.prenom().value_or(QString());
    return prenom.isEmpty() ? employe.nom() : prenom + QLatin1Char(' ') + employe.nom();
}

qint64 RhService::joursOuvrables(const QDate &debut, const QDate &fin)
{
    // The leading :: reaches the free function; without it this method would call itself
    // endlessly.
    return ::joursOuvrables(debut, fin);
}
