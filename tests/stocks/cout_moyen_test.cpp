/*
 * Runs the two average cost functions over tables of exact results: apresEntree adds a delivery to
 * the stock, apresRetrait takes one back out. Quantities are in thousandths, prices in minor units
 * and average costs in ten-thousandths of a minor unit, so a price counts 10000 times its value.
 * An empty result means the cost does not fit in 64 bits.
 */
#include "stocks/cout_moyen.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 max64 = std::numeric_limits<qint64>::max();

struct Cas
{
    const char *nom;
    qint64 stock;
    qint64 cmup;
    qint64 quantite;
    qint64 prix;
    std::optional<qint64> attendu;
};

TEST(CoutMoyen, uneEntreeEnStock)
{
    // First case: (10000 x 1000000 + 10000 x 200 x 10000) / 20000 = 1500000. At the limits, the
    // price loses 7903 when divided by 10000, and half of that, rounded up, gives the 3951.
    const Cas cas[] = {
        {"10 à 100 puis 10 à 200", 10000, 1000000, 10000, 200, 1500000},
        {"une demie arrondie vers le haut", 1000, 1, 1000, 0, 1},
        {"stock nul", 0, 777, 3000, 45, 450000},
        // What was missing was sold at an unknown cost: only the delivery is
        // left in stock, the average does not fall below 0.
        {"stock négatif que la livraison comble", -2000, 1000000, 5000, 10, 100000},
        {"stock négatif et coût de 0 puis un prix élevé", -2000, 0, 3000, 5000, 50000000},
        {"stock encore négatif : coût gardé", -2000, 1234, 1000, 10, 1234},
        {"stock qui retombe à 0 : coût gardé", -1000, 1234, 1000, 10, 1234},
        {"coût stocké négatif compté pour rien", 1000, -50000, 1000, 10, 50000},
        // Products of 64-bit values: the average of two costs at the limit.
        {"stocks et coûts aux limites", max64 / 2, max64 / 2, max64 / 2, (max64 / 2) / 10000, max64 / 2 - 3951},
        {"stock énorme, petite livraison", max64 - 1, 3, 1, 0, 3},
        {"prix hors limites une fois en dix-millièmes", 0, 0, 1000, max64 / 1000, std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CoutMoyen::apresEntree(c.stock, c.cmup, c.quantite, c.prix), c.attendu);
    }
}

TEST(CoutMoyen, leRetraitDUneLivraison)
{
    // The first case undoes the first delivery above: (20000 x 1500000 - 10000 x 2000000) / 10000
    // = 1000000. When no stock or no value is left, the cost is 0.
    const Cas cas[] = {
        {"le retour à l'état d'avant", 20000, 1500000, 10000, 200, 1000000},
        {"tout retiré", 10000, 1500000, 10000, 150, 0},
        {"plus que le stock", 5000, 1500000, 10000, 150, 0},
        {"stock négatif", -3000, 1500000, 1000, 150, 0},
        // The rest would be worth less than nothing.
        {"valeur restante négative", 20000, 1000000, 10000, 300, 0},
        {"valeur restante nulle", 20000, 1000000, 10000, 200, 0},
        {"arrondi de la moitié", 3000, 1, 1000, 0, 2},
        {"un millième restant d'un coût aux limites", max64 / 2, max64 / 2, max64 / 2 - 1, 0, std::nullopt},
        {"grands stocks au coût ramené", max64 / 2, 20000, max64 / 4, 1, 30000},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CoutMoyen::apresRetrait(c.stock, c.cmup, c.quantite, c.prix), c.attendu);
    }
}

} // namespace
