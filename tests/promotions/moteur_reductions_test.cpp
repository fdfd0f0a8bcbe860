/*
 * Pins the amounts of reductions taken on a whole basket, and the percentage arithmetic beneath
 * them. Each table case gives lines and promotions as JSON, with the expected lines, reductions
 * and applications, and goes through verifier. The cases follow one path: some lines are repriced,
 * basket reductions are worked out on the lines left at their own price, and the reductions are
 * scaled down if together they exceed the basket. Two more tests call pourcentage directly, for
 * its rounding and for rates stored in hundredths.
 */
#include "tests/promotions/cas_moteur.h"

#include <gtest/gtest.h>

// Basket reductions: their base, their thresholds, percentages and caps, and
// the final capping of their sum at the lines' total.
TEST(MoteurPromotions, reductionsDePanierEtLeurPlafonnement)
{
    // A at 1300 after its bundle, B worth 1000: 2300 for applicability, 1000 as the base.
    constexpr const char *lotEtB = R"([{"produit": "A", "quantite_milli": 5000, "prix": 300},
                                       {"produit": "B", "quantite_milli": 1000, "prix": 1000}])";
    // One line of 5 units at 1000. No line promotion touches it, so the base is the whole 5000: 10
    // % gives 500, enough for a cap of 300 to show. The line's total stays at 5000 in each case
    // that uses it, because a basket reduction is listed apart and not taken off the lines.
    constexpr const char *panier5000 = R"([{"produit": "A", "quantite_milli": 5000, "prix": 1000}])";
    // Several cases turn on two different sums. With lotEtB, A's 5 units cost two bundles at 500
    // plus one unit at 300, so 1300. A seuil_montant of 2000 then passes applicability on 2300,
    // yet gives nothing because the unrepriced base is 1000. Reductions that exceed all line
    // totals together are scaled: 3000 and 1000 over 2300 become 3000 x 2300 / 4000 = 1725 and
    // 575. The reductions list carries the scaled amounts, while applications keeps 3000 and 1000.
    // A threshold of 0 counts as no threshold, and a valeur_max of 0 as no cap.
    const CasMoteur cas[] = {
        {.nom = "le seuil se compare au total des lignes non reprises",
         .lignes = lotEtB,
         .promotions = R"([{"uuid": "lot", "type": "quantite_prix_fixe",
                            "produits": [{"produit": "A", "quantite_requise": 2, "prix_special": 500}]},
                           {"uuid": "s10", "type": "seuil_montant_reduction", "seuil_montant": 2000, "valeur": 10}])",
         .attendu = R"([{"total": 1300}, {"total": 1000}])",
         .applications = R"([{"promotion": "lot", "reduction": 200}])"},
        {.nom = "le meme avec un seuil de 1000 : 10 % de 1000",
         .lignes = lotEtB,
         .promotions = R"([{"uuid": "lot", "type": "quantite_prix_fixe",
                            "produits": [{"produit": "A", "quantite_requise": 2, "prix_special": 500}]},
                           {"uuid": "s10", "type": "seuil_montant_reduction", "seuil_montant": 1000,
                            "type_reduction": "pourcentage", "valeur": 10}])",
         .attendu = R"([{"total": 1300}, {"total": 1000}])",
         .reductions = R"([{"promotion": "s10", "montant": 100}])",
         .applications = R"([{"promotion": "lot", "reduction": 200}, {"promotion": "s10", "reduction": 100}])"},
        {.nom = "10 % de 1999 : 200",
         .lignes = R"([{"produit": "A", "quantite_milli": 1000, "prix": 1999}])",
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": 1, "valeur": 10}])",
         .attendu = R"([{"remise": 0, "total": 1999}])",
         .reductions = R"([{"promotion": "s", "montant": 200}])",
         .applications = R"([{"promotion": "s", "reduction": 200}])"},
        // Its own discount keeps a line from price promotions, not from the basket's figures.
        {.nom = "une ligne negociee compte dans le seuil et la base",
         .lignes = R"([{"produit": "A", "quantite_milli": 1000, "prix": 1999, "nego": true}])",
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": 1999, "valeur": 10}])",
         .attendu = R"([{"remise": 0, "total": 1999}])",
         .reductions = R"([{"promotion": "s", "montant": 200}])",
         .applications = R"([{"promotion": "s", "reduction": 200}])"},
        {.nom = "12,5 % de 1000 : 125",
         .lignes = R"([{"produit": "A", "quantite_milli": 1000, "prix": 1000}])",
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": 1000, "valeur": 12.5}])",
         .attendu = R"([{"total": 1000}])",
         .reductions = R"([{"promotion": "s", "montant": 125}])",
         .applications = R"([{"promotion": "s", "reduction": 125}])"},
        {.nom = "un seuil de 0 ne donne rien",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": 0, "valeur": 10}])",
         .attendu = R"([{"total": 5000}])"},
        {.nom = "sans seuil, rien",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": null, "valeur": 10}])",
         .attendu = R"([{"total": 5000}])"},
        {.nom = "un plafond de 0 ne plafonne rien",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": 1000, "valeur": 10,
                            "valeur_max": 0}])",
         .attendu = R"([{"total": 5000}])",
         .reductions = R"([{"promotion": "s", "montant": 500}])",
         .applications = R"([{"promotion": "s", "reduction": 500}])"},
        {.nom = "un plafond de 300 ramene 500 a 300",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": 1000, "valeur": 10,
                            "valeur_max": 300}])",
         .attendu = R"([{"total": 5000}])",
         .reductions = R"([{"promotion": "s", "montant": 300}])",
         .applications = R"([{"promotion": "s", "reduction": 300}])"},
        {.nom = "une reduction fixe",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": 1000,
                            "type_reduction": "fixe", "valeur": 700}])",
         .attendu = R"([{"total": 5000}])",
         .reductions = R"([{"promotion": "s", "montant": 700}])",
         .applications = R"([{"promotion": "s", "reduction": 700}])"},
        {.nom = "un pourcentage sans valeur ne donne rien",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "s", "type": "seuil_montant_reduction", "seuil_montant": 1000}])",
         .attendu = R"([{"total": 5000}])"},
        // Three units reach the threshold of 3; the reduction is on the amount.
        {.nom = "seuil de quantite : 10 % du montant",
         .lignes = R"([{"produit": "A", "quantite_milli": 3000, "prix": 1000}])",
         .promotions = R"([{"uuid": "q", "type": "seuil_quantite_reduction", "seuil_quantite": 3, "valeur": 10}])",
         .attendu = R"([{"total": 3000}])",
         .reductions = R"([{"promotion": "q", "montant": 300}])",
         .applications = R"([{"promotion": "q", "reduction": 300}])"},
        // A holds 5 units but its line is repriced: only B's 1 unit is counted.
        {.nom = "le seuil de quantite laisse les lignes reprises",
         .lignes = lotEtB,
         .promotions = R"([{"uuid": "lot", "type": "quantite_prix_fixe",
                            "produits": [{"produit": "A", "quantite_requise": 2, "prix_special": 500}]},
                           {"uuid": "q", "type": "seuil_quantite_reduction", "seuil_quantite": 2, "valeur": 10}])",
         .attendu = R"([{"total": 1300}, {"total": 1000}])",
         .applications = R"([{"promotion": "lot", "reduction": 200}])"},
        // A fixed amount, whatever the reduction type, and no cap.
        {.nom = "montant atteint : le montant fixe",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "m", "type": "montant_atteint_reduction", "seuil_montant": 5000,
                            "type_reduction": "pourcentage", "valeur": 600, "valeur_max": 100}])",
         .attendu = R"([{"total": 5000}])",
         .reductions = R"([{"promotion": "m", "montant": 600}])",
         .applications = R"([{"promotion": "m", "reduction": 600}])"},
        {.nom = "montant atteint sans seuil : rien",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "m", "type": "montant_atteint_reduction", "valeur": 600}])",
         .attendu = R"([{"total": 5000}])"},
        // Applicability reads 2300; the kind's base is the unrepriced 1000.
        {.nom = "montant atteint : la base laisse les lignes reprises",
         .lignes = lotEtB,
         .promotions = R"([{"uuid": "lot", "type": "quantite_prix_fixe",
                            "produits": [{"produit": "A", "quantite_requise": 2, "prix_special": 500}]},
                           {"uuid": "m", "type": "montant_atteint_reduction", "seuil_montant": 2000, "valeur": 600}])",
         .attendu = R"([{"total": 1300}, {"total": 1000}])",
         .applications = R"([{"promotion": "lot", "reduction": 200}])"},
        // The condition's 900 replaces the promotion's 2000.
        {.nom = "montant atteint : la condition de montant remplace le seuil",
         .lignes = lotEtB,
         .promotions = R"([{"uuid": "lot", "type": "quantite_prix_fixe",
                            "produits": [{"produit": "A", "quantite_requise": 2, "prix_special": 500}]},
                           {"uuid": "m", "type": "montant_atteint_reduction", "seuil_montant": 2000, "valeur": 600,
                            "conditions": [{"type": "seuil_montant", "valeur": 900}]}])",
         .attendu = R"([{"total": 1300}, {"total": 1000}])",
         .reductions = R"([{"promotion": "m", "montant": 600}])",
         .applications = R"([{"promotion": "lot", "reduction": 200}, {"promotion": "m", "reduction": 600}])"},
        {.nom = "montant atteint : une condition de montant a 0 ne laisse aucun seuil",
         .lignes = panier5000,
         .promotions = R"([{"uuid": "m", "type": "montant_atteint_reduction", "seuil_montant": 1000, "valeur": 600,
                            "conditions": [{"type": "seuil_montant", "valeur": 0}]}])",
         .attendu = R"([{"total": 5000}])"},
        {.nom = "combinaison d'articles presents : 10 % du panier",
         .lignes = R"([{"produit": "A", "quantite_milli": 2000, "prix": 1000},
                       {"produit": "B", "quantite_milli": 1000, "prix": 500}])",
         .promotions = R"([{"uuid": "c", "type": "combinaison_articles", "valeur": 10,
                            "conditions": [{"type": "combinaison", "produit": "A", "quantite": 2},
                                           {"type": "combinaison", "produit": "B", "quantite": null}]}])",
         .attendu = R"([{"total": 2000}, {"total": 500}])",
         .reductions = R"([{"promotion": "c", "montant": 250}])",
         .applications = R"([{"promotion": "c", "reduction": 250}])"},
        {.nom = "combinaison incomplete : rien",
         .lignes = R"([{"produit": "A", "quantite_milli": 1000, "prix": 1000},
                       {"produit": "B", "quantite_milli": 1000, "prix": 500}])",
         .promotions = R"([{"uuid": "c", "type": "combinaison_articles", "valeur": 10,
                            "conditions": [{"type": "combinaison", "produit": "A", "quantite": 2},
                                           {"type": "combinaison", "produit": "B"}]}])",
         .attendu = R"([{"total": 1000}, {"total": 500}])"},
        // 0.4 rounds to nothing.
        {.nom = "combinaison dont la reduction s'arrondit a 0 : rien",
         .lignes = R"([{"produit": "A", "quantite_milli": 1000, "prix": 4}])",
         .promotions = R"([{"uuid": "c", "type": "combinaison_articles", "valeur": 10}])",
         .attendu = R"([{"total": 4}])"},
        // 600 + 400 = 1000 over 800: 480.5 and 320.5, truncated.
        {.nom = "600 et 400 sur un panier de 800 deviennent 480 et 320",
         .lignes = R"([{"produit": "A", "quantite_milli": 1000, "prix": 800}])",
         .promotions = R"([{"uuid": "r1", "type": "combinaison_articles", "type_reduction": "fixe", "valeur": 600},
                           {"uuid": "r2", "type": "seuil_montant_reduction", "seuil_montant": 1,
                            "type_reduction": "fixe", "valeur": 400}])",
         .attendu = R"([{"remise": 0, "total": 800}])",
         .reductions = R"([{"promotion": "r1", "montant": 480}, {"promotion": "r2", "montant": 320}])",
         .applications = R"([{"promotion": "r1", "reduction": 600}, {"promotion": "r2", "reduction": 400}])"},
        {.nom = "1 et 1 sur un panier de 1 restent 1 et 1",
         .lignes = R"([{"produit": "A", "quantite_milli": 1000, "prix": 1}])",
         .promotions = R"([{"uuid": "r1", "type": "combinaison_articles", "type_reduction": "fixe", "valeur": 1},
                           {"uuid": "r2", "type": "combinaison_articles", "type_reduction": "fixe", "valeur": 1}])",
         .attendu = R"([{"total": 1}])",
         .reductions = R"([{"promotion": "r1", "montant": 1}, {"promotion": "r2", "montant": 1}])",
         .applications = R"([{"promotion": "r1", "reduction": 1}, {"promotion": "r2", "reduction": 1}])"},
        // The capping counts every line at its current total: 1300 + 1000.
        {.nom = "le plafond compte les lignes reprises",
         .lignes = lotEtB,
         .promotions = R"([{"uuid": "lot", "type": "quantite_prix_fixe",
                            "produits": [{"produit": "A", "quantite_requise": 2, "prix_special": 500}]},
                           {"uuid": "r1", "type": "combinaison_articles", "type_reduction": "fixe", "valeur": 3000},
                           {"uuid": "r2", "type": "combinaison_articles", "type_reduction": "fixe", "valeur": 1000}])",
         .attendu = R"([{"total": 1300}, {"total": 1000}])",
         .reductions = R"([{"promotion": "r1", "montant": 1725}, {"promotion": "r2", "montant": 575}])",
         .applications = R"([{"promotion": "lot", "reduction": 200}, {"promotion": "r1", "reduction": 3000},
                             {"promotion": "r2", "reduction": 1000}])"},
        {.nom = "des reductions sous le total restent entieres",
         .lignes = R"([{"produit": "A", "quantite_milli": 1000, "prix": 1000}])",
         .promotions = R"([{"uuid": "r1", "type": "combinaison_articles", "type_reduction": "fixe", "valeur": 600},
                           {"uuid": "r2", "type": "combinaison_articles", "type_reduction": "fixe", "valeur": 400}])",
         .attendu = R"([{"total": 1000}])",
         .reductions = R"([{"promotion": "r1", "montant": 600}, {"promotion": "r2", "montant": 400}])",
         .applications = R"([{"promotion": "r1", "reduction": 600}, {"promotion": "r2", "reduction": 400}])"},
    };
    // Each case passes its own basket and promotions. The cases without a reductions entry are
    // those where the basket promotion yields nothing, either because a threshold is missing or
    // not reached, or because the amount comes to 0; those that do yield something state both
    // lists, so the scaled and unscaled amounts are checked apart.
    for (const CasMoteur &c : cas)
        verifier(c);
}

// pourcentage rounds twice: the rate becomes whole hundredths of a percent, then base x hundredths
// / 10000 is rounded with halves going up. For 1999 at 10 % that is 1999 x 1000 / 10000 = 199.9,
// so 200. The order matters, because a rate finer than a hundredth is already rounded before the
// base comes in, and a large base then multiplies the difference.
TEST(MoteurPromotions, pourcentageEnCentiemesArrondiALaDemiUnite)
{
    // Filled by position in the rows below, so adding or moving a field here changes what their
    // values mean.
    struct Cas
    {
        const char *nom;
        // The amount the rate is taken on. It is a whole number and so is the result, which is why
        // a fraction has to be rounded at all.
        qint64 base;
        // In percent, not as a fraction of one: 12.5 means 12.5 %, which is exactly 1250
        // hundredths and loses nothing in the first rounding.
        double taux;
        // An exact integer, compared without tolerance, so an error of one unit fails the row.
        qint64 attendu;
    };
    // The rows sit on the edges of both roundings. 3 at 50 % is 3 x 5000 / 10000 = 1.5 and 999 at
    // 0.05 % is 999 x 5 / 10000 = 0.4995, on either side of the half. The base of one million
    // makes the rounding of the rate visible: 0.005 % at face value would give 50, but as one
    // whole hundredth it gives 1000000 x 1 / 10000 = 100. The last two rows hold the ends of the
    // range, where 0 % gives 0 and 100 % gives the base back unchanged.
    const Cas cas[] = {
        {"10 % de 1999", 1999, 10, 200},
        {"12,5 % de 1000", 1000, 12.5, 125},
        // 1.5 goes up, 0.4995 down.
        {"la demi-unite monte", 3, 50, 2},
        {"sous la demi-unite", 999, 0.05, 0},
        // 0.005 % is half a hundredth: taken as one hundredth.
        {"le taux arrondi au centieme loin de zero", 1'000'000, 0.005, 100},
        {"0 %", 1999, 0, 0},
        {"100 %", 1999, 100, 1999},
    };
    for (const Cas &c : cas) {
        // EXPECT lets the loop go on after a failure, so one run can report several rows; this
        // tells them apart.
        SCOPED_TRACE(c.nom);
        // Called on the class itself, so the arithmetic is tested without a basket, a threshold or
        // a cap in the way.
        EXPECT_EQ(MoteurPromotions::pourcentage(c.base, c.taux), c.attendu);
    }
}

// Goes through each rate from 0 to 100 % in steps of one hundredth, 10001 values in all. With a
// base of 10000 the result equals the number of hundredths, since 10000 x N / 10000 = N, so a
// single hundredth lost in the conversion shows as a difference of 1.
TEST(MoteurPromotions, unPourcentageStockeEnCentiemesEstRelaExactement)
{
    // The catalogue hands N hundredths as the real N / 100; reading it back
    // must give N whatever the real's binary rounding.
    for (int centiemes = 0; centiemes <= 10'000; ++centiemes) {
        // The cast comes before the division: as integers, 1250 / 100 would be 12 and the half
        // percent would be gone. Reading the rate back has to round and not truncate: 29 / 100 is
        // stored as a real near 0.29, which times 100 gives 28.999999999999996, and cutting that
        // would yield 28. ASSERT stops at the first mismatch, so a general error does not print
        // thousands of failures.
        ASSERT_EQ(MoteurPromotions::pourcentage(10'000, double(centiemes) / 100), centiemes);
    }
}
