/*
 * Copies product labels and supplier names into two maps, so that a lookup by uuid runs no query;
 * a later change in the tables shows only after another charger.
 */
#include "ui/commun/noms_cache.h"

#include "data/app_database.h"

NomsCache::NomsCache(AppDatabase &db)
    : _db(db)
{
}

void NomsCache::charger()
{
    _produits.clear();
    _fournisseurs.clear();
    for (const ProduitLocal &produit : _db.selectionner(_db.produitsLocaux()))
        _produits.insert(produit.uuid(), produit.libelle());
    for (const FournisseurLocal &fournisseur : _db.selectionner(_db.fournisseursLocaux()))
        _fournisseurs.insert(fournisseur.uuid(), fournisseur.nom());
}

QString NomsCache::produit(const QString &uuid) const
{
    // Before the first charger the map is empty, so even an existing product gets this text.
    return _produits.value(uuid, QStringLiteral("Produit supprimé"));
}

QString NomsCache::fournisseur(const QString &uuid) const
{
    return _fournisseurs.value(uuid, QStringLiteral("Fournisseur inconnu"));
}
