/*
 * Tests turning an amount held in minor units of a base currency into another currency, first as
 * an integer, then as display text. The rate says how many base units one unit of the target
 * costs, so converting divides by it and then scales to the target's decimals. Both conversion
 * tests run a table of cases, and amounts too large for an int64 must raise an error.
 */
#include "domain/convertisseur.h"
#include "tests/support/matchers.h"
#include "tests/domain/textes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const Monnaie fcfa = Monnaie::parDefaut();
const Monnaie baseEuro(QStringLiteral("€"), 2, QStringLiteral("EUR"));
const DeviseActive euro(QStringLiteral("EUR"), QStringLiteral("€"), 2, 655.957);
const DeviseActive dollar(QStringLiteral("USD"), QStringLiteral("$"), 2, 600);
// Seen from a euro base, one franc costs 1 / 655.957 euro, so the rate is the inverse of the one
// above.
const DeviseActive francCfa(QStringLiteral("XOF"), QStringLiteral("FCFA"), 0, 1 / 655.957);

DeviseActive auTaux(double taux)
{
    return DeviseActive(QStringLiteral("EUR"), QStringLiteral("€"), 2, taux);
}

} // namespace

TEST(DeviseActive, saMonnaieReprendSymboleDecimalesEtCode)
{
    EXPECT_EQ(euro.monnaie(), Monnaie(QStringLiteral("€"), 2, QStringLiteral("EUR")));
    EXPECT_EQ(euro.taux(), 655.957);
    EXPECT_THAT([] { return DeviseActive(QStringLiteral("EUR"), QStringLiteral("€"), 19, 1); },
                LeveCode("decimales_invalides"));
}

TEST(Convertisseur, depuisBaseConvertitEnUnitesMineuresDeLaDevise)
{
    struct Cas
    {
        const char *nom;
        const Monnaie &base;
        DeviseActive devise;
        qint64 montant;
        qint64 attendu;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 3 francs at 600 give 0.005 dollar, half a cent, which rounds away from zero to 1. From
    // euros, 15.24 times 655.957 is 9996.78, hence 9997. A rate that is zero, negative or NaN
    // leaves the amount as it was; NaN fails every ordered comparison, so a lone "rate <= 0" check
    // would miss it.
    const Cas cas[] = {
        {"vers l'euro: 1524,49… centimes", fcfa, euro, 10000, 1524},
        {"vers le dollar: 1666,67 centimes", fcfa, dollar, 10000, 1667},
        {"montant négatif", fcfa, euro, -10000, -1524},
        {"demi-centime, loin de zéro", fcfa, dollar, 3, 1},
        {"demi-centime négatif, loin de zéro", fcfa, dollar, -3, -1},
        {"zéro", fcfa, euro, 0, 0},
        {"depuis une base à centimes", baseEuro, francCfa, 1524, 9997},
        {"taux nul: aucune conversion", fcfa, auTaux(0), 10000, 10000},
        {"taux négatif: aucune conversion", fcfa, auTaux(-1), 10000, 10000},
        {"taux NaN: aucune conversion", fcfa, auTaux(nan), 10000, 10000},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Convertisseur(c.base).depuisBase(c.montant, c.devise), c.attendu);
    }

    const Convertisseur convertisseur(fcfa);
    // The rate is valid here, but the quotient is far beyond int64, so the call must throw instead
    // of casting.
    EXPECT_THAT([&] { return convertisseur.depuisBase(10000, auTaux(1e-300)); }, LeveCode("hors_limites"));
    EXPECT_THAT([&] { return convertisseur.depuisBase(std::numeric_limits<qint64>::min(), auTaux(0.5)); },
                LeveCode("hors_limites"));
}

TEST(Convertisseur, formaterEcritLeMontantConvertiAvecSonSymbole)
{
    struct Cas
    {
        const char *nom;
        DeviseActive devise;
        qint64 montant;
        const char *attendu;
    };
    const Cas cas[] = {
        {"vers l'euro", euro, 10000, "15,24\u202F€"},
        {"vers le dollar, groupé", dollar, 10000000, "16_666,67\u202F$"},
        {"négatif", euro, -10000, "-15,24\u202F€"},
        // Left unconverted, the amount is still in francs CFA: written as euros it would read 100,00 €.
        {"taux nul: le montant reste en monnaie de base", auTaux(0), 10000, "10_000\u202FFCFA"},
    };
    const Convertisseur convertisseur(fcfa);
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(convertisseur.formater(c.montant, c.devise), avecFines(c.attendu));
    }
}
