/*
 * Prepares the local database for the catalogue tests: rights are set on construction, then
 * families, categories and products are written straight to their tables, without going through a
 * page.
 */
#include "tests/ui/familles/ecran_catalogue.h"

EcranCatalogue::EcranCatalogue(const QStringList &droits)
{
    // Cleared before granting, so rights already in the session do not add to those the test
    // names.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
}

void EcranCatalogue::famille(const char *uuid, const char *nom, const char *statut)
{
    db().inserer(db().famillesLocales(), FamillesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                                          {.statut = QString::fromUtf8(statut)}));
}

void EcranCatalogue::categorie(const char *uuid, const char *libelle, CategoriesLocalesCompanion autres)
{
    db().inserer(db().categoriesLocales(),
                 CategoriesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), std::move(autres)));
}

void EcranCatalogue::produit(const char *uuid, ProduitsLocauxCompanion autres)
{
    // Each product is called "Riz"; tests tell them apart by identifier and by the fields in
    // autres.
    db().inserer(db().produitsLocaux(),
                 ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("Riz"), std::move(autres)));
}

// Sorted by name, so the order does not depend on insertion.
std::vector<FamilleLocale> EcranCatalogue::familles()
{
    return db().selectionner(db().famillesLocales(), {.ordre = {db().famillesLocales().nom().croissant()}});
}
