/*
 * Wires the service's parts around one reader of the local rows, initialised first because the
 * parts after it receive it.
 */
#include "projets/projets_service.h"

ProjetsService::ProjetsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _lectures(db)
    , _observations(db, _lectures)
    , _chiffres(db, _lectures)
    , _projets(_contexteLocal(), _lectures)
    , _mouvements(_contexteLocal(), _lectures)
    , _taches(_contexteLocal(), _lectures)
{
}
