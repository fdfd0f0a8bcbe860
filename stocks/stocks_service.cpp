/*
 * Gives the stock operations their shared pieces: the rights check, the single transaction around
 * snapshot, change and outbox row, and the lookups they start from.
 */
#include "stocks/stocks_service.h"

#include "gestion/droits_utilisateur.h"

StocksService::StocksService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

void StocksService::_exiger(const QStringList &codes)
{
    exigerDroit(_db, codes);
}

// instantanes() is evaluated as an argument, so it has finished before the base method can run
// changement.
void StocksService::_operer(const std::function<void()> &changement, const Instantanes &instantanes,
                            Json payload, TypeOperation type)
{
    // The base's own transaction nests in this one, so the snapshot is read
    // under the same lock as the change.
    _db.transaction([&] { ServiceLocal::_operer(type, std::move(payload), instantanes(), changement); });
}

StocksService::Json StocksService::_snapProduit(const QString &uuid)
{
    return _snap(_db.produitsLocaux(), uuid, _produit(uuid));
}

std::optional<ProduitLocal> StocksService::_produit(const QString &uuid)
{
    return _db.produitsLocaux().trouver(uuid);
}

bool StocksService::gestionStockActive()
{
    const auto &magasins = _db.magasinsLocaux();
    const auto premier = _db.premier(magasins, {.condition = magasins.statut().egal(texteDe(MagasinLocalStatut::actif))});
    // No active store leaves premier empty, and the test stops before dereferencing it.
    return !premier || premier->gestionStock();
}
