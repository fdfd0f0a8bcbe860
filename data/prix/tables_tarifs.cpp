/*
 * Turns server records for price rules, categories and contexts into insert companions, and builds
 * the selections that read the active rows back. Nothing is written or queried here: each method
 * only returns a value for its caller to use.
 */
#include "data/prix/tables_tarifs.h"

#include "data/donnees_serveur.h"

ReglesPrixLocalesCompanion TablesTarifs::regleDepuisServeur(const QString &uuid, const DonneesServeur &lu)
{
    // The uuid comes from the caller, not from the record. Product and price are direct arguments
    // of insert, the other columns go in the option block; an absent priority or order counts as
    // 0.
    return ReglesPrixLocalesCompanion::insert(uuid, lu.texteOuDefaut("produit_uuid", QString()),
                                              lu.montant("prix"),
                                              {.contexteUuid = lu.texte("contexte_uuid"),
                                               .categorieUuid = lu.texte("categorie_uuid"),
                                               .magasinUuid = lu.texte("magasin_uuid"),
                                               .quantiteMinMilli = lu.milliemesOptionnels("quantite_min"),
                                               .priorite = lu.nombreTronque("priorite", 0),
                                               .dateDebut = lu.texte("date_debut"),
                                               .dateFin = lu.texte("date_fin"),
                                               .actif = lu.vraiSaufFaux("actif"),
                                               .ordre = lu.nombreTronque("ordre", 0)});
}

// A category without a label is still converted, with an empty one, and takes order 0 when none is
// given.
CategoriesTarifairesLocalesCompanion TablesTarifs::categorieDepuisServeur(const QString &uuid,
                                                                        const DonneesServeur &lu)
{
    return CategoriesTarifairesLocalesCompanion::insert(uuid, lu.texteOuDefaut("libelle", QString()),
                                                        {.ordre = lu.nombreTronque("ordre", 0),
                                                         .actif = lu.vraiSaufFaux("actif")});
}

ContextesVenteLocauxCompanion TablesTarifs::contexteDepuisServeur(const QString &uuid, const DonneesServeur &lu)
{
    return ContextesVenteLocauxCompanion::insert(uuid, lu.texteOuDefaut("libelle", QString()),
                                                 {.description = lu.texte("description"),
                                                  .actif = lu.vraiSaufFaux("actif")});
}

// Tests only product and active flag: dates, minimum quantity, shop, category and context are left
// to the caller, as is the order, since none is requested.
Selection TablesTarifs::reglesActives(const ReglesPrixLocalesTable &regles, const std::vector<QString> &produitUuids)
{
    return {.condition = regles.produitUuid().dans(produitUuids) && regles.actif().egal(true)};
}

// Sorting by label makes the order independent of how the rows were stored.
Selection TablesTarifs::contextesActifs(const ContextesVenteLocauxTable &contextes)
{
    return {.condition = contextes.actif().egal(true), .ordre = {contextes.libelle().croissant()}};
}
