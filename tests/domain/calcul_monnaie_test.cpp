/*
 * Pins down the integer arithmetic used for amounts, quantities and rates, above all at the limits
 * of int64 and on exact halves. Most operations come in two forms: the essayer functions return no
 * value when the result cannot be given, and their counterparts throw a MonnaieException that
 * names the quantity concerned. The tables give inputs with hand-computed results, and
 * SCOPED_TRACE puts the name of the case in a failure message. Amounts stay whole numbers
 * throughout; only the rate conversion at the end starts from a double.
 */
#include "tests/support/matchers.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

constexpr qint64 max = std::numeric_limits<qint64>::max();
// One further from zero than max, so its opposite does not exist in int64. Many of the cases rest
// on this.
constexpr qint64 min = std::numeric_limits<qint64>::min();
// Marks in the tables a result that must be refused instead of wrapping around.
constexpr std::nullopt_t refuse = std::nullopt;

} // namespace

TEST(CalculMonnaie, lesOperationsAuxBornesDInt64)
{
    struct Cas
    {
        const char *nom;
        qint64 a;
        qint64 b;
        std::optional<qint64> somme;
        std::optional<qint64> difference;
        std::optional<qint64> produit;
    };
    // The roots case sits on the edge: 3037000499 squared is 9223372030926249001 and fits, while
    // 3037000500 squared is 9223372037000250000, just above max.
    const Cas cas[] = {
        {"petits nombres", 7, -3, 4, 10, -21},
        {"max et 0", max, 0, max, max, 0},
        {"max et 1", max, 1, refuse, max - 1, max},
        {"min et -1", min, -1, refuse, min + 1, refuse},
        {"min et 1", min, 1, min + 1, refuse, min},
        {"max et -1", max, -1, max - 1, refuse, -max},
        {"min et 0", min, 0, min, min, 0},
        {"0 et min : son opposé n'existe pas", 0, min, min, refuse, 0},
        {"max et min", max, min, -1, refuse, refuse},
        {"moitiés qui font min", min / 2, 2, min / 2 + 2, min / 2 - 2, min},
        {"juste au-delà de max", max / 2 + 1, 2, max / 2 + 3, max / 2 - 1, refuse},
        {"deux négatifs font un positif trop grand", -(max / 2) - 1, -2, -(max / 2) - 3, -(max / 2) + 1, refuse},
        {"racines", 3037000499, 3037000499, 6074000998, 0, 9223372030926249001},
        {"juste au-delà des racines", 3037000500, 3037000500, 6074001000, 0, refuse},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CalculMonnaie::essayerSomme(c.a, c.b), c.somme);
        EXPECT_EQ(CalculMonnaie::essayerDifference(c.a, c.b), c.difference);
        EXPECT_EQ(CalculMonnaie::essayerProduit(c.a, c.b), c.produit);
        // The product is asked in both orders, since a refusal such as min times -1 must not
        // depend on which operand comes first.
        EXPECT_EQ(CalculMonnaie::essayerProduit(c.b, c.a), c.produit);
    }
}

// The last argument of the throwing forms is the wording placed in the message, here "le total de
// la vente".
TEST(CalculMonnaie, unDepassementEstUneErreurQuiNommeLaValeur)
{
    try {
        CalculMonnaie::somme(max, 1, QStringLiteral("le total de la vente"));
        ADD_FAILURE() << "accepté";
    } catch (const MonnaieException &refus) {
        EXPECT_EQ(refus.code(), QStringLiteral("hors_limites"));
        EXPECT_EQ(refus.message(),
                  QStringLiteral("Calcul impossible : le total de la vente dépasse les limites des montants et quantités."));
    }
    const QString quoi = QStringLiteral("x");
    EXPECT_THAT([&] { CalculMonnaie::difference(min, 1, quoi); }, LeveCode("hors_limites"));
    EXPECT_THAT([&] { CalculMonnaie::produit(min, -1, quoi); }, LeveCode("hors_limites"));
    // A zero denominator is reported with the same code as an overflow.
    EXPECT_THAT([&] { CalculMonnaie::proportion(1, 1, 0, quoi); }, LeveCode("hors_limites"));
    // The product before the division by 1000 is what overflows: the final amount, about max /
    // 999, would have fitted. The percentage on the next line fails in the same way.
    EXPECT_THAT([&] { CalculMonnaie::montantLigne(max / 999, 1000, quoi); }, LeveCode("hors_limites"));
    EXPECT_THAT([&] { CalculMonnaie::pourcentage(max / 1000, 1800, quoi); }, LeveCode("hors_limites"));
}

// Both divisions round to the nearest integer and differ only on an exact negative half: -25 / 10
// is -2.5, which gives -3 away from zero and -2 upwards.
TEST(CalculMonnaie, lesDivisionsArrondissentLesMoitiesLoinDeZeroOuVersLeHaut)
{
    struct Cas
    {
        const char *nom;
        qint64 n;
        qint64 d;
        qint64 loinDeZero;
        qint64 versLeHaut;
    };
    // The divisors near max probe the comparison with one half. Since max is odd it has no exact
    // half: max / 2 rounds to 0 and max / 2 + 1 to 1.
    const Cas cas[] = {
        {"moitié positive", 25, 10, 3, 3},
        {"moitié négative : les deux modes diffèrent", -25, 10, -3, -2},
        {"juste sous la moitié", 24, 10, 2, 2},
        {"juste sous la moitié, négatif", -24, 10, -2, -2},
        {"juste au-delà de la moitié, négatif", -26, 10, -3, -3},
        {"exact", -30, 10, -3, -3},
        {"diviseur impair, reste sous la moitié", 7, 3, 2, 2},
        {"diviseur impair, reste au-delà", -8, 3, -3, -3},
        {"plus grand entier", max, 10, 922337203685477581, 922337203685477581},
        {"plus petit entier", min, 10, -922337203685477581, -922337203685477581},
        // Twice the remainder would overflow here.
        {"diviseur au-delà de la moitié d'int64, moitié", (max - 1) / 2, max - 1, 1, 1},
        {"diviseur au-delà de la moitié d'int64, moitié négative", -((max - 1) / 2), max - 1, -1, 0},
        {"diviseur max, plus que la moitié", max / 2 + 1, max, 1, 1},
        {"diviseur max, moins que la moitié", max / 2, max, 0, 0},
        {"diviseur max, plus que la moitié, négatif", -(max / 2) - 1, max, -1, -1},
        {"diviseur 1", min, 1, min, min},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CalculMonnaie::diviserLoinDeZero(c.n, c.d), c.loinDeZero);
        EXPECT_EQ(CalculMonnaie::diviserVersLeHaut(c.n, c.d), c.versLeHaut);
    }
}

// Quantities are in thousandths and rates in hundredths of a percent. 1500 × 333 / 1000 and 2775 ×
// 1800 / 10000 both give 499.5, rounded away from zero to 500.
TEST(CalculMonnaie, quantiteFoisPrixEtPourcentages)
{
    struct Cas
    {
        const char *nom;
        // Both functions share this signature, which lets a single table drive them.
        qint64 (*calcul)(qint64, qint64, const QString &);
        qint64 a;
        qint64 b;
        qint64 attendu;
    };
    const auto ligne = &CalculMonnaie::montantLigne;
    const auto taux = &CalculMonnaie::pourcentage;
    const Cas cas[] = {
        {"1,5 × 333 : 499,5, loin de zéro", ligne, 1500, 333, 500},
        {"-1,5 × 333 : -499,5, loin de zéro", ligne, -1500, 333, -500},
        {"1,5 × -333", ligne, 1500, -333, -500},
        {"0,001 × 499 : sous la moitié", ligne, 1, 499, 0},
        {"-0,001 × 500 : moitié négative", ligne, -1, 500, -1},
        {"quantité entière", ligne, 3000, 1250, 3750},
        {"produit max", ligne, 1, max, 9223372036854776},
        {"produit min", ligne, 1, min, -9223372036854776},
        {"18 % de 1000", taux, 1000, 1800, 180},
        {"18 % de 2775 : 499,5", taux, 2775, 1800, 500},
        {"18 % de -2775", taux, -2775, 1800, -500},
        {"0,01 % de 5000 : moitié", taux, 5000, 1, 1},
        {"0,01 % de 4999", taux, 4999, 1, 0},
        {"100 %", taux, 123456, 10000, 123456},
        {"taux négatif", taux, 2775, -1800, -500},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.calcul(c.a, c.b, QStringLiteral("x")), c.attendu);
    }
}

// The product is computed first and the quotient rounded once, halves away from zero: 3 × 1 / -2
// is -1.5 and gives -2.
TEST(CalculMonnaie, uneProportionArrondieUneFois)
{
    struct Cas
    {
        const char *nom;
        qint64 valeur;
        qint64 numerateur;
        qint64 denominateur;
        std::optional<qint64> attendu;
    };
    // max × 2 / 4 is refused because the product must itself fit in int64, even though the
    // quotient would.
    const Cas cas[] = {
        // The VAT that 1180 at 18 % holds: 1180 × 1800 ÷ 11800.
        {"TVA incluse", 1180, 1800, 11800, 180},
        {"moitié", 3, 1, 2, 2},
        {"moitié négative", -3, 1, 2, -2},
        {"dénominateur négatif", 3, 1, -2, -2},
        {"deux négatifs", -3, 1, -2, 2},
        {"dénominateur nul", 3, 1, 0, refuse},
        {"produit hors limites, même si le quotient tiendrait", max, 2, 4, refuse},
        {"opposé de min", min, 1, -1, refuse},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CalculMonnaie::essayerProportion(c.valeur, c.numerateur, c.denominateur), c.attendu);
    }
}

// One rounding for every rate typed or read as a double: the product in
// doubles, halves away from zero, so that the till, the delivery notes and
// the forms give the hundredths the server reads from the same number.
TEST(CalculMonnaie, unTauxEnCentiemesArrondiUneFoisEtRefuseCeQuiNEstPasUnNombre)
{
    constexpr double infini = std::numeric_limits<double>::infinity();
    // 0.125 × 100 is exactly 12.5 and gives 13, but 1.005 × 100 falls just under 100.5 in doubles
    // and gives 100. At the limit, 9.2e16 becomes 9.2e18, which fits in int64, while 1e17 would
    // become 1e19.
    const struct
    {
        const char *nom;
        double pourcent;
        std::optional<qint64> centiemes;
    } cas[] = {
        {"taux entier", 18, 1800},
        {"taux au centième", 18.5, 1850},
        {"produit en doubles juste sous la moitié", 1.005, 100},
        {"moitié positive", 0.125, 13},
        {"moitié négative", -0.125, -13},
        {"zéro", 0, 0},
        {"au bord d'int64", 9.2e16, 9'200'000'000'000'000'000},
        {"au-delà d'int64", 1e17, refuse},
        {"au-delà d'int64 en négatif", -1e17, refuse},
        {"pas un nombre", std::numeric_limits<double>::quiet_NaN(), refuse},
        {"infini", infini, refuse},
        {"moins l'infini", -infini, refuse},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CalculMonnaie::essayerTauxCentiemes(c.pourcent), c.centiemes);
        // The two forms must agree: the throwing one returns the same value, or fails with
        // "taux_invalide" where the other returns nothing.
        if (c.centiemes)
            EXPECT_EQ(CalculMonnaie::tauxCentiemes(c.pourcent, QStringLiteral("x")), *c.centiemes);
        else
            EXPECT_THAT([&] { CalculMonnaie::tauxCentiemes(c.pourcent, QStringLiteral("x")); },
                        LeveCode("taux_invalide"));
    }
    try {
        CalculMonnaie::tauxCentiemes(infini, QStringLiteral("le taux de TVA"));
        ADD_FAILURE() << "accepté";
    } catch (const MonnaieException &refus) {
        EXPECT_EQ(refus.message(), QStringLiteral("Calcul impossible : le taux de TVA n'est pas un taux utilisable."));
    }
}
