/*
 * Checks when the engine lets a promotion count, and the exact JSON it returns. Each table row
 * becomes one engine call: its keys are laid over a promotion that would otherwise apply, its
 * moment goes into the context, and the basket stays the same. The verdict is read from the output
 * alone, as an entry in applications or none. The last test passes a promotion of an unknown kind
 * and compares the whole result as text.
 */
#include "promotions/moteur_promotions.h"

#include <gtest/gtest.h>

namespace {

using Json = MoteurPromotions::Json;

// 2025-03-30 is a Sunday, 2025-03-31 a Monday.
constexpr const char *lundi = "2025-03-31 10:00:00";

// One row of the table. The defaults add nothing to the promotion or the context, so a row names
// only what it changes; designated initializers must follow the order of these fields.
struct Cas
{
    const char *nom = "";
    // Keys set on a promotion that applies to any basket at any time.
    const char *promotion = "{}";
    // Rows that leave this out run on a Monday in March, so jour_semaine 1 and mois_annee 3 hold
    // there, while 7 and 4 do not.
    const char *maintenant = lundi;
    // Keys added to the context.
    const char *contexte = "{}";
    bool applicable = false;
};

// Runs the engine on one promotion and tells whether it was applied. Without conditions the
// promotion asks for no particular article, and its fixed 100 is under the basket's 2000, so it
// leaves an entry whenever it holds.
bool appliquee(const Cas &cas)
{
    Json promotion = Json::parse(R"({"uuid": "p", "type": "combinaison_articles", "type_reduction": "fixe",
                                     "valeur": 100})");
    // update overwrites key by key and keeps nulls, so a null statut reaches the engine as a
    // present key; merge_patch would drop it.
    promotion.update(Json::parse(cas.promotion));
    Json contexte = Json::parse(cas.contexte);
    // Set after the row's own context is parsed, so the maintenant field wins over a key of that
    // name.
    contexte["maintenant"] = cas.maintenant;
    // Quantities are in thousandths. The amount is 2000 and the count 3, so the threshold rows sit
    // on the limit and one above it: 2000 and 2001, 3 and 4.
    const Json lignes = Json::parse(R"([{"produit": "A", "quantite_milli": 1000, "prix": 1000},
                                        {"produit": "B", "quantite_milli": 2000, "prix": 500}])");
    // at throws if applications is missing, so a renamed output key fails the test instead of
    // passing for a refusal.
    return !MoteurPromotions().appliquer(lignes, Json::array({promotion}), contexte).at("applications").empty();
}

} // namespace

// When a promotion holds: its status, days, weekday, month, daily hours,
// thresholds and conditions, against the moment and the basket (A: 1 unit,
// B: 2 units, 2000 in all).
TEST(MoteurPromotions, applicabiliteSelonLeMomentEtLePanier)
{
    // Window bounds are inclusive, and an hour without seconds means its exact start: an end of
    // 12:00 accepts 12:00:00 and refuses 12:00:30. A window from 22:00 to 02:00 holds at neither
    // 23:00 nor 01:00, and one missing hour removes the window. A date_fin covers its whole day,
    // up to 23:59:59. Incomplete conditions split two ways: a missing client count or an absent
    // product refuses, while an unknown condition type or a combinaison without a product is
    // passed over.
    const Cas cas[] = {
        {.nom = "statut nul : actif", .promotion = R"({"statut": null})", .applicable = true},
        {.nom = "statut inactif", .promotion = R"({"statut": "inactif"})", .applicable = false},
        {.nom = "statut expire", .promotion = R"({"statut": "expire"})", .applicable = false},
        {.nom = "fenetre 08:00-12:00 a 12:00:00",
         .promotion = R"({"heure_debut": "08:00", "heure_fin": "12:00"})",
         .maintenant = "2025-03-31 12:00:00",
         .applicable = true},
        {.nom = "fenetre 08:00-12:00 a 12:00:30",
         .promotion = R"({"heure_debut": "08:00", "heure_fin": "12:00"})",
         .maintenant = "2025-03-31 12:00:30",
         .applicable = false},
        {.nom = "fenetre 08:00-12:00 a 08:00:00",
         .promotion = R"({"heure_debut": "08:00", "heure_fin": "12:00"})",
         .maintenant = "2025-03-31 08:00:00",
         .applicable = true},
        {.nom = "fenetre 08:00-12:00 a 07:59:59",
         .promotion = R"({"heure_debut": "08:00", "heure_fin": "12:00"})",
         .maintenant = "2025-03-31 07:59:59",
         .applicable = false},
        {.nom = "fenetre avec secondes jusqu'a 12:00:30",
         .promotion = R"({"heure_debut": "08:00:00", "heure_fin": "12:00:30"})",
         .maintenant = "2025-03-31 12:00:30",
         .applicable = true},
        {.nom = "fenetre 22:00-02:00 a 23:00", .promotion = R"({"heure_debut": "22:00", "heure_fin": "02:00"})",
         .maintenant = "2025-03-31 23:00:00", .applicable = false},
        {.nom = "fenetre 22:00-02:00 a 01:00", .promotion = R"({"heure_debut": "22:00", "heure_fin": "02:00"})",
         .maintenant = "2025-03-31 01:00:00", .applicable = false},
        {.nom = "une seule heure : pas de fenetre", .promotion = R"({"heure_debut": "22:00", "heure_fin": null})",
         .applicable = true},
        {.nom = "jour 7 un dimanche", .promotion = R"({"jour_semaine": "7"})", .maintenant = "2025-03-30 10:00:00",
         .applicable = true},
        {.nom = "jour 7 un lundi", .promotion = R"({"jour_semaine": "7"})", .applicable = false},
        {.nom = "jour 1 un lundi", .promotion = R"({"jour_semaine": "1"})", .applicable = true},
        {.nom = "jour 0 : tous les jours", .promotion = R"({"jour_semaine": "0"})", .applicable = true},
        {.nom = "jour vide : tous les jours", .promotion = R"({"jour_semaine": ""})", .applicable = true},
        {.nom = "jour all : tous les jours", .promotion = R"({"jour_semaine": "all"})", .applicable = true},
        {.nom = "jour qui n'est pas un nombre", .promotion = R"({"jour_semaine": "lundi"})", .applicable = false},
        {.nom = "mois 3 en mars", .promotion = R"({"mois_annee": "3"})", .applicable = true},
        {.nom = "mois 4 en mars", .promotion = R"({"mois_annee": "4"})", .applicable = false},
        {.nom = "fin le 31 mars, le 31 a 23:59:59", .promotion = R"({"date_fin": "2025-03-31"})",
         .maintenant = "2025-03-31 23:59:59", .applicable = true},
        {.nom = "fin le 31 mars, le 1er avril", .promotion = R"({"date_fin": "2025-03-31"})",
         .maintenant = "2025-04-01 00:00:00", .applicable = false},
        {.nom = "debut le 1er avril, le 31 mars a minuit passe",
         .promotion = R"({"date_debut": "2025-04-01"})",
         .maintenant = "2025-03-31 23:59:59",
         .applicable = false},
        {.nom = "debut le 31 mars, le 31 a minuit", .promotion = R"({"date_debut": "2025-03-31"})",
         .maintenant = "2025-03-31 00:00:00", .applicable = true},
        {.nom = "permanente : les dates ne comptent pas",
         .promotion = R"({"est_permanente": true, "date_debut": "2025-04-01", "date_fin": "2025-03-01"})",
         .applicable = true},
        {.nom = "non permanente ecrit 0", .promotion = R"({"est_permanente": 0, "date_fin": "2025-03-01"})",
         .applicable = false},
        {.nom = "condition de 2 clients sans nombre de clients",
         .promotion = R"({"conditions": [{"type": "seuil_client", "valeur": 2}]})", .applicable = false},
        {.nom = "condition de 2 clients pour 2 clients",
         .promotion = R"({"conditions": [{"type": "seuil_client", "valeur": 2}]})",
         .contexte = R"({"nombre_clients": 2})",
         .applicable = true},
        {.nom = "seuil de montant atteint", .promotion = R"({"seuil_montant": 2000})", .applicable = true},
        {.nom = "seuil de montant manque", .promotion = R"({"seuil_montant": 2001})", .applicable = false},
        {.nom = "seuil de quantite atteint", .promotion = R"({"seuil_quantite": 3})", .applicable = true},
        {.nom = "seuil de quantite manque", .promotion = R"({"seuil_quantite": 4})", .applicable = false},
        {.nom = "condition de montant manquee",
         .promotion = R"({"conditions": [{"type": "seuil_montant", "valeur": 2001}]})", .applicable = false},
        {.nom = "condition de quantite atteinte",
         .promotion = R"({"conditions": [{"type": "seuil_quantite", "valeur": 3}]})", .applicable = true},
        {.nom = "condition de quantite manquee",
         .promotion = R"({"conditions": [{"type": "seuil_quantite", "valeur": 4}]})", .applicable = false},
        {.nom = "combinaison avec 2 unites de B",
         .promotion = R"({"conditions": [{"type": "combinaison", "produit": "B", "quantite": 2}]})",
         .applicable = true},
        {.nom = "combinaison avec 2 unites de A",
         .promotion = R"({"conditions": [{"type": "combinaison", "produit": "A", "quantite": 2}]})",
         .applicable = false},
        {.nom = "combinaison d'un produit absent",
         .promotion = R"({"conditions": [{"type": "combinaison", "produit": "Z"}]})", .applicable = false},
        {.nom = "combinaison sans produit : ignoree",
         .promotion = R"({"conditions": [{"type": "combinaison", "produit": null, "quantite": 9}]})",
         .applicable = true},
        {.nom = "condition d'un type inconnu : ignoree",
         .promotion = R"({"conditions": [{"type": "seuil_age", "valeur": 99}]})", .applicable = true},
        {.nom = "genre inconnu", .promotion = R"({"type": "categorie_pourcentage"})", .applicable = false},
    };
    for (const Cas &c : cas) {
        // Names the row in a failure message, since the expectation itself compares only two
        // booleans.
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(appliquee(c), c.applicable);
    }
}

TEST(MoteurPromotions, laSortieDonneToutesSesClesDansLeurOrdre)
{
    // No promotion of a known kind is examined: no moment is needed.
    const Json sortie = MoteurPromotions().appliquer(
        Json::parse(R"([{"produit": "A", "quantite_milli": 1000, "prix": 700}])"),
        Json::parse(R"([{"uuid": "x", "type": "inconnu"}])"), Json::object());
    // Compared as text, so key order counts as well as values; produit before prix is not
    // alphabetical and needs a Json type that keeps insertion order. The line gets its computed
    // keys even when nothing applies: 1 unit at 700 gives remise 0 and total 700. Empty lists are
    // still written.
    EXPECT_EQ(sortie.dump(),
              R"({"lignes":[{"produit":"A","quantite_milli":1000,"prix":700,"remise":0,"total":700,)"
              R"("promotion":null,"offerte":false}],"reductions":[],"applications":[]})");
}
