#include "service_local.h"

#include "app_database.h"
#include "droits_utilisateur.h"
#include "operation_sortante.h"

ServiceLocal::ServiceLocal(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : _db(db)
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
{
}

QSet<QString> ServiceLocal::mesDroits()
{
    return ::mesDroits(_db);
}

bool ServiceLocal::aUnDroit(const QStringList &codes)
{
    return ::aUnDroit(_db, codes);
}

void ServiceLocal::_operer(const QString &type, const Json &payload, std::vector<Json> instantanes,
                           const std::function<void()> &changement)
{
    _db.transaction([&] {
        changement();
        mettreEnFile(_db, {.opUuid = _uuid(),
                           .type = type,
                           .payload = payload,
                           .annulation = InstantaneAnnulation::multi(std::move(instantanes)),
                           .creeLe = _horloge()});
    });
}
