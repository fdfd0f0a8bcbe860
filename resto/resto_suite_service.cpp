/*
 * Builds the service by handing its four use-case members the same context taken from the
 * ServiceLocal base.
 */
#include "resto/resto_suite_service.h"

RestoSuiteService::RestoSuiteService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _preparations(_contexteLocal())
    , _reservations(_contexteLocal())
    , _motifs(_contexteLocal())
    , _avoirs(_contexteLocal())
{
}
