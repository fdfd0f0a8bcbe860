/*
 * Wires payroll together: the base class is built first, since the use cases are handed its
 * _contexteLocal().
 */
#include "rh/paie_service.h"

#include "data/requete_surveillee.h"

PaieService::PaieService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _lectures(db)
    , _ajustements(_contexteLocal(), _lectures)
    , _bulletins(_contexteLocal())
    , _reglages(_contexteLocal())
{
}

PaieService::~PaieService() = default;
