/*
 * Builds the service by passing the database, clock and identifier generator to the base first,
 * because the use cases are then constructed from its _contexteLocal() and the shared _lectures.
 */
#include "biens/biens_service.h"

BiensService::BiensService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _lectures(db)
    , _observations(db)
    , _parc(_contexteLocal(), _lectures)
    , _ventes(_contexteLocal(), _lectures)
    , _locations(_contexteLocal(), _lectures)
    , _proprietaires(_contexteLocal(), _lectures)
    , _reservations(_contexteLocal(), _lectures)
    , _chauffeurs(_contexteLocal())
    , _interventions(_contexteLocal(), _lectures)
{
}
