#include "resto/plats_service.h"

#include "gestion/droits_utilisateur.h"

PlatsService::PlatsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

void PlatsService::_exiger(const QStringList &codes)
{
    exigerDroit(_db, codes);
}
