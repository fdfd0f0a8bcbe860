/*
 * Hands the database, clock and uuid source to ServiceLocal and keeps nothing itself.
 */
#include "referentiels/referentiels_service.h"

ReferentielsService::ReferentielsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}
