/*
 * Converts the server's JSON records for price rules, categories and contexts into insert
 * companions, and builds the selections for the active rows. Each converter wraps its record and
 * the caller's conversions in a LecteurServeur, reads the members by name, and sets its fallbacks
 * on the spot with value_or. No database is touched here.
 */
#include "prix_regles.h"

#include "ventes_lecteur_serveur.h"

namespace {

// Goes with quantite_min into quantiteMinMilli; another power would put new rows on a different
// scale from those already stored.
constexpr int puissanceQuantite = 3;

} // namespace

ReglesPrixLocalesCompanion ReglesPrix::regleDepuisServeur(const QString &uuid, const nlohmann::ordered_json &donnees,
                                                          const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // Product and price are direct arguments of insert, so an absent one needs a value: empty text
    // and 0. Context, category, shop and dates get no fallback and are passed on as read.
    return ReglesPrixLocalesCompanion::insert(uuid, lu.texte("produit_uuid").value_or(QString()),
                                              lu.montant("prix").value_or(0),
                                              {.contexteUuid = lu.texte("contexte_uuid"),
                                               .categorieUuid = lu.texte("categorie_uuid"),
                                               .magasinUuid = lu.texte("magasin_uuid"),
                                               .quantiteMinMilli = lu.decimal("quantite_min", puissanceQuantite),
                                               .priorite = lu.partieEntiere("priorite").value_or(0),
                                               .dateDebut = lu.texte("date_debut"),
                                               .dateFin = lu.texte("date_fin"),
                                               .actif = lu.drapeau("actif", true),
                                               .ordre = lu.partieEntiere("ordre").value_or(0)});
}

CategoriesTarifairesLocalesCompanion ReglesPrix::categorieDepuisServeur(const QString &uuid,
                                                                        const nlohmann::ordered_json &donnees,
                                                                        const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // Without an "actif" member the category counts as active, through the true given to drapeau;
    // an absent order becomes 0.
    return CategoriesTarifairesLocalesCompanion::insert(uuid, lu.texte("libelle").value_or(QString()),
                                                        {.ordre = lu.partieEntiere("ordre").value_or(0),
                                                         .actif = lu.drapeau("actif", true)});
}

ContextesVenteLocauxCompanion ReglesPrix::contexteDepuisServeur(const QString &uuid, const nlohmann::ordered_json &donnees,
                                                                const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // The label falls back to empty text, whereas the description is passed on as read, with no
    // fallback.
    return ContextesVenteLocauxCompanion::insert(uuid, lu.texte("libelle").value_or(QString()),
                                                 {.description = lu.texte("description"),
                                                  .actif = lu.drapeau("actif", true)});
}

// Both conditions must hold for a rule to be returned. Validity dates and minimum quantity are not
// tested, so the result may include rules that do not apply today or to the quantity sold; no row
// order is requested either.
Selection ReglesPrix::reglesActives(const ReglesPrixLocalesTable &regles, const std::vector<QString> &produitUuids)
{
    return {.condition = regles.produitUuid().dans(produitUuids) && regles.actif().egal(true)};
}

// Only active contexts are selected, in ascending label order.
Selection ReglesPrix::contextesActifs(const ContextesVenteLocauxTable &contextes)
{
    return {.condition = contextes.actif().egal(true), .ordre = {contextes.libelle().croissant()}};
}
