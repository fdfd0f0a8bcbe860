/*
 * Forwards a domain service's calls to the ContexteLocal it owns; _operer also joins the given
 * entries into one undo snapshot.
 */
#include "gestion/service_local.h"

// _contexte is declared before _db and so is built first; the reverse order would call base() on
// an unbuilt context.
ServiceLocal::ServiceLocal(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : _contexte(db, std::move(horloge), std::move(nouvelUuid))
    , _db(_contexte.base())
{
}

QSet<QString> ServiceLocal::mesDroits()
{
    return _contexte.mesDroits();
}

bool ServiceLocal::aUnDroit(const QStringList &codes)
{
    return _contexte.aUnDroit(codes);
}

void ServiceLocal::_operer(TypeOperation type, Json payload, std::vector<Json> instantanes,
                           const std::function<void()> &changement)
{
    _contexte.operer(type, std::move(payload), InstantaneAnnulation::multi(std::move(instantanes)), changement);
}

void ServiceLocal::_demander(TypeOperation type, const Json &payload)
{
    _contexte.demander(type, payload);
}

QString ServiceLocal::_enfiler(TypeOperation type, const Json &payload)
{
    return _contexte.enfiler(type, payload);
}
