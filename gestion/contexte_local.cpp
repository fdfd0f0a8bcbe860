/*
 * Writes a local change and its outbox operation in one transaction, using the clock and uuid
 * maker received at construction. The variants differ in their undo snapshot: operer takes it
 * ready made or reads it first inside the transaction, demander passes an empty one, and enfiler
 * passes none and opens no transaction itself.
 */
#include "gestion/contexte_local.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "gestion/droits_utilisateur.h"
#include "gestion/operation_sortante.h"

ContexteLocal::ContexteLocal(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid,
                             std::optional<QString> utilisateurUuid)
    : _db(db)
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
    , _utilisateur(std::move(utilisateurUuid))
{
}

QSet<QString> ContexteLocal::mesDroits() const
{
    // The leading :: reaches the free function, which this method's own name would otherwise hide.
    return ::mesDroits(_db);
}

bool ContexteLocal::aUnDroit(const QStringList &codes) const
{
    return ::aUnDroit(_db, codes);
}

void ContexteLocal::exiger(const QStringList &codes) const
{
    exigerDroit(_db, codes);
}

bool ContexteLocal::groupeSysteme() const
{
    return ::groupeSysteme(_db);
}

void ContexteLocal::operer(TypeOperation type, Json payload, std::optional<Json> annulation,
                           const std::function<void()> &changement) const
{
    _db.transaction([&] {
        // Runs first: if the change throws, no operation is queued for it.
        changement();
        mettreEnFile(_db, {.opUuid = _uuid(),
                           .type = type,
                           .payload = std::move(payload),
                           .annulation = std::move(annulation),
                           .creeLe = _horloge()});
    });
}

void ContexteLocal::operer(TypeOperation type, Json payload, const Instantanes &instantanes,
                           const std::function<void()> &changement) const
{
    // The inner transaction nests in this one, so the snapshot is read under
    // the same lock as the change.
    _db.transaction([&] { operer(type, std::move(payload), InstantaneAnnulation::multi(instantanes()), changement); });
}

void ContexteLocal::demander(TypeOperation type, const Json &payload) const
{
    // The empty list still yields a snapshot, which is not the same as the absent one enfiler
    // queues.
    operer(type, payload, InstantaneAnnulation::multi({}), [] {});
}

QString ContexteLocal::enfiler(TypeOperation type, const Json &payload) const
{
    // Kept in a variable because the uuid is both stored in the row and returned.
    const QString opUuid = _uuid();
    mettreEnFile(_db, {.opUuid = opUuid, .type = type, .payload = payload, .annulation = std::nullopt, .creeLe = _horloge()});
    return opUuid;
}
