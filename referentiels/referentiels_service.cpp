#include "referentiels_service.h"

ReferentielsService::ReferentielsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : _db(db)
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
{
}
