/*
 * Runs one table of cases through the total of a basket line: quantity in thousandths times the
 * price, rounded with halves going up, less the discount, and 0 at the lowest.
 */
#include "caisse/ligne_panier.h"

#include <gtest/gtest.h>

namespace {

TEST(LignePanierTotal, quantiteFoisPrixArrondiMoinsLaRemiseJamaisNegatif)
{
    struct Cas
    {
        const char *nom;
        qint64 quantiteMilli;
        qint64 prixMineur;
        qint64 remiseMineur;
        qint64 total;
    };
    // Quantities are thousandths, so 1500 at 999 is 1498.5, rounded to 1499, and a discount of 499
    // leaves 1000. In the seventh case 300 less 1000 would be -700, which comes out as 0.
    const Cas cas[] = {
        {"une unité", 1000, 2500, 0, 2500},
        {"une unité et demie à 999 : 1498,5 arrondi au-dessus", 1500, 999, 0, 1499},
        {"juste sous la moitié d'une unité mineure : 0", 499, 1, 0, 0},
        {"la moitié d'une unité mineure monte", 500, 1, 0, 1},
        {"la remise se retire après l'arrondi", 1500, 999, 499, 1000},
        {"remise égale au montant", 2000, 300, 600, 0},
        {"remise au-delà du montant : 0, pas négatif", 1000, 300, 1000, 0},
        {"prix nul d'un article offert", 3000, 0, 0, 0},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const LignePanier ligne({.uuid = QStringLiteral("l-1"),
                                 .produitUuid = QStringLiteral("p-1"),
                                 .libelle = QStringLiteral("Riz"),
                                 .quantiteMilli = c.quantiteMilli,
                                 .prixMineur = c.prixMineur,
                                 .remiseMineur = c.remiseMineur});
        EXPECT_EQ(ligne.totalMineur(), c.total);
    }
}

} // namespace
