#include "referentiels/referentiels_service.h"

#include "data/app_database.h"
#include "gestion/droits_utilisateur.h"
#include "data/instantane_annulation.h"
#include "gestion/operation_sortante.h"

ReferentielsService::ReferentielsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : _db(db)
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
{
}

QSet<QString> ReferentielsService::mesDroits()
{
    return ::mesDroits(_db);
}

void ReferentielsService::_exiger(const QStringList &codes)
{
    exigerDroit(_db, codes);
}

void ReferentielsService::_operer(TypeOperation type, const Json &payload, const Json &instantane,
                                  const std::function<void()> &ecriture)
{
    _db.transaction([&] {
        ecriture();
        mettreEnFile(_db, {.opUuid = _uuid(),
                           .type = type,
                           .payload = payload,
                           .annulation = InstantaneAnnulation::multi({instantane}),
                           .creeLe = _horloge()});
    });
}
