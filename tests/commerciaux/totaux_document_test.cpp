/*
 * Checks the integer arithmetic of TotauxDocument: a line's total from its quantity and price, the
 * amount before tax taken out of that total, then the sums over a document. Lines are built by
 * ligne() and results are whole minor units. The last test takes the other way out, where
 * calculer() throws a GestionException instead of giving a result.
 */
#include "gestion/gestion_exception.h"
#include "tests/support/matchers.h"
#include "commerciaux/totaux_document.h"

#include <gmock/gmock.h>

#include <limits>
#include <optional>

namespace {

// Quantity in thousandths, price in minor units, rate in hundredths of a percent: ligne(1500, 333,
// 1800) is 1.5 articles at 333 with 18 % of tax.
LigneSaisie ligne(qint64 quantiteMilli, qint64 prixMineur, qint64 tvaCentiemes)
{
    return {.libelle = QStringLiteral("Article"),
            .quantiteMilli = quantiteMilli,
            .prixUnitaireMineur = prixMineur,
            .tvaCentiemes = tvaCentiemes};
}

} // namespace

TEST(TotauxDocument, chaqueLigneArrondieALaDemiUniteLoinDeZeroPuisLaTvaExtraiteDuPrix)
{
    struct Cas
    {
        const char *nom;
        LigneSaisie ligne;
        qint64 ttc;
        qint64 ht;
    };
    const Cas cas[] = {
        // 499.5 goes up, 423.73 down.
        {"1,5 x 333 a 18 %", ligne(1500, 333, 1800), 500, 424},
        {"2 x 1000 sans TVA", ligne(2000, 1000, 0), 2000, 2000},
        // 0.4995 rounds to 0: a line can be worth nothing.
        {"un millieme a 499", ligne(1, 499, 1800), 0, 0},
        {"un millieme a 500, une demi-unite", ligne(1, 500, 0), 1, 1},
        {"prix nul", ligne(3000, 0, 1800), 0, 0},
        // 1180 / 1.18 is exactly 1000.
        {"TVA exacte", ligne(1000, 1180, 1800), 1180, 1000},
        // 105 / 1.05 = 100; 5.5 % of 211: 211 / 1.055 = 200.0.
        {"taux a decimales", ligne(1000, 211, 550), 211, 200},
        // 101 / 1.2 = 84.1666.
        {"arrondi du hors taxe vers le bas", ligne(1000, 101, 2000), 101, 84},
        // 3 / 1.2 = 2.5 exactly: the half goes up.
        {"demi-unite du hors taxe", ligne(1000, 3, 2000), 3, 3},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TotauxDocument::totalLigne(c.ligne), c.ttc);
        EXPECT_EQ(TotauxDocument::horsTaxe(c.ttc, c.ligne.tvaCentiemes), c.ht);
        // A document of one line must agree with the two functions above. The tax is the
        // difference of two rounded amounts, 500 - 424 = 76, so that both parts always add up to
        // the total.
        const TotauxDocument totaux = TotauxDocument::calculer({c.ligne});
        EXPECT_EQ(totaux.totalTtcMineur, c.ttc);
        EXPECT_EQ(totaux.totalTvaMineur, c.ttc - c.ht);
        EXPECT_EQ(totaux.totalHtMineur(), c.ht);
    }
}

TEST(TotauxDocument, lesGrandsMontantsSArrondissentSurLeCalculExactEtNonSurUnDouble)
{
    // Beyond 2^53 a double no longer holds every integer: its rounding of
    // the product or of the quotient moved these results by one.
    struct Cas
    {
        const char *nom;
        LigneSaisie ligne;
        qint64 ttc;
        // None where the total times 10000 is beyond int64.
        std::optional<qint64> ht;
    };
    // 1500 x 6004799503160999 is 9007199254741498500, still under the qint64 limit of
    // 9223372036854775807, and its half goes up. The last total times 10000, 9223372036834930000,
    // also stays just under it.
    const Cas cas[] = {
        {"un millième : 9007199254741,499", ligne(1, 9007199254741499, 0), 9007199254741, 9007199254741},
        {"1,5 fois un grand prix", ligne(1500, 6004799503160999, 0), 9007199254741499, std::nullopt},
        // 922337203683493 ÷ 1,18 = 781641698036858,47…
        {"hors taxe d'un grand total", ligne(1000, 922337203683493, 1800), 922337203683493, 781641698036858},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TotauxDocument::totalLigne(c.ligne), c.ttc);
        if (c.ht) {
            EXPECT_EQ(TotauxDocument::horsTaxe(c.ttc, c.ligne.tvaCentiemes), *c.ht);
        }
    }
}

TEST(TotauxDocument, leDocumentAdditionneLesLignesArrondiesUneAUne)
{
    // Three times 1.5 x 333 at 18 %: 3 x 500 and 3 x 76, not the rounding of
    // the unrounded sum (1498.5 and 228.6).
    const TotauxDocument totaux = TotauxDocument::calculer(
        {ligne(1500, 333, 1800), ligne(1500, 333, 1800), ligne(1500, 333, 1800), ligne(2000, 1000, 0)});
    // 3 x 500 + 2000; the line without tax adds nothing to the 3 x 76.
    EXPECT_EQ(totaux.totalTtcMineur, 3500);
    EXPECT_EQ(totaux.totalTvaMineur, 228);
    EXPECT_EQ(totaux.totalHtMineur(), 3272);

    // No line is no error at this level: the sums stay at zero.
    const TotauxDocument vide = TotauxDocument::calculer({});
    EXPECT_EQ(vide.totalTtcMineur, 0);
    EXPECT_EQ(vide.totalTvaMineur, 0);
}

TEST(TotauxDocument, unMontantQuAucunEntierNeContientEstRefuseAuLieuDeDeborder)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    struct Cas
    {
        const char *nom;
        std::vector<LigneSaisie> lignes;
    };
    // One row for each place where the calculation can leave qint64. In the last, 10000 lines of
    // max / 10000 would still fit and the 10001st passes the limit.
    const Cas cas[] = {
        {"quantite fois prix", {ligne(max / 2, 3, 0)}},
        {"total fois 10000 pour la TVA", {ligne(1000, max / 1000, 1800)}},
        // Each line alone is fine.
        {"somme des lignes", std::vector<LigneSaisie>(10001, ligne(1000, max / 10000, 0))},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            TotauxDocument::calculer(c.lignes);
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &refus) {
            EXPECT_EQ(refus.code(), QStringLiteral("hors_limites"));
        }
    }
}
