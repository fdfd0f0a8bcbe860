/*
 * Checks the conversions of quantities held as whole thousandths in a qint64: reading a server
 * value, writing a text with a decimal comma, and parsing what a user typed. Tables probe
 * rounding, signs and both ends of the integer range, and a last test feeds written texts back to
 * the parser. Reading from the server and parsing differ on bad input: one gives 0 or throws, the
 * other gives no value.
 */
#include "tests/support/matchers.h"
#include "domain/quantite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

} // namespace

TEST(Quantite, lesQuantitesDuServeurSontEnMilliemes)
{
    struct Cas
    {
        const char *nom;
        Json valeur;
        qint64 attendu;
    };
    // A number is scaled by 1000 and halves go away from zero: 0.0005 is 0.5 thousandths and gives
    // 1, and -0.0005 gives -1. Null or unreadable text counts as 0 and does not throw.
    const Cas cas[] = {
        {"entier", 2, 2000},
        {"texte", "1.5", 1500},
        {"demi-millième, loin de zéro", 0.0005, 1},
        {"demi-millième négatif, loin de zéro", -0.0005, -1},
        {"négative", -0.25, -250},
        {"null", nullptr, 0},
        {"texte illisible", "abc", 0},
        {"la virgule n'est pas un séparateur décimal", "1,5", 0},
        {"int64 max", "9223372036854775.807", int64Max},
        {"int64 min", "-9223372036854775.808", int64Min},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Quantite::depuisServeur(c.valeur), c.attendu);
    }
    // One thousandth above the largest qint64, though the same digits with a minus sign fit.
    // Below, 1e16 units would need 1e19 thousandths, also out of range.
    EXPECT_THAT([] { return Quantite::depuisServeur("9223372036854775.808"); }, LeveCode("hors_limites"));
    EXPECT_THAT([] { return Quantite::depuisServeur(1e16); }, LeveCode("hors_limites"));
}

TEST(Quantite, formaterEcritLesMilliemesUtilesSansGrouper)
{
    struct Cas
    {
        const char *nom;
        qint64 milli;
        const char *attendu;
    };
    // Trailing zeros go but inner ones stay: 1010 gives 1,01. With -1 the whole part is 0, so the
    // sign must be written apart from it. The smallest qint64 has no positive counterpart in that
    // type, so a plain negation would overflow.
    const Cas cas[] = {
        {"unités entières", 2000, "2"},
        {"une décimale", 1500, "1,5"},
        {"deux décimales", 1250, "1,25"},
        {"un millième", 1, "0,001"},
        {"zéro intérieur gardé", 1010, "1,01"},
        {"négative", -1500, "-1,5"},
        {"négative entière", -2000, "-2"},
        {"un millième négatif", -1, "-0,001"},
        {"zéro", 0, "0"},
        {"pas de groupes de milliers", 1234567, "1234,567"},
        {"un million d'unités", 1'000'000'000, "1000000"},
        {"int64 max, au-delà de ce qu'un double écrit juste", int64Max, "9223372036854775,807"},
        {"int64 min", int64Min, "-9223372036854775,808"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Quantite::formater(c.milli), QString::fromUtf8(c.attendu));
    }
}

TEST(Quantite, analyserNAccepteQueLesQuantitesPositives)
{
    struct Cas
    {
        const char *nom;
        QString texte;
        std::optional<qint64> attendu;
    };
    // Comma and point are both accepted and blanks around are dropped, but a fourth decimal is
    // refused rather than rounded. Zero is refused however it is written.
    const Cas cas[] = {
        {"entier", QStringLiteral("2"), 2000},
        {"virgule", QStringLiteral("1,5"), 1500},
        {"point et espaces autour", QStringLiteral("  1.25 "), 1250},
        {"espaces insécables autour", QStringLiteral("\u00A01,5\u202F"), 1500},
        {"un millième", QStringLiteral("0,001"), 1},
        {"int64 max", QStringLiteral("9223372036854775,807"), int64Max},
        {"quatre décimales", QStringLiteral("1,2345"), std::nullopt},
        {"zéro", QStringLiteral("0"), std::nullopt},
        {"zéro avec décimales", QStringLiteral("0,000"), std::nullopt},
        {"négative", QStringLiteral("-1"), std::nullopt},
        {"espace intérieur", QStringLiteral("1 000"), std::nullopt},
        {"sans chiffre avant la virgule", QStringLiteral(",5"), std::nullopt},
        {"sans chiffre après le point", QStringLiteral("5."), std::nullopt},
        {"vide", QString(), std::nullopt},
        {"unité", QStringLiteral("2 kg"), std::nullopt},
        {"int64 max + 1", QStringLiteral("9223372036854775,808"), std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Quantite::analyser(c.texte), c.attendu);
    }
}

TEST(Quantite, analyserRelitCeQueFormaterEcrit)
{
    // Positive values only, since the parser refuses the rest. The casts give the list a single
    // element type, which a braced list in a for loop needs.
    for (qint64 milli : {qint64(1), qint64(1010), qint64(1500), qint64(2000), qint64(1234567), int64Max}) {
        const QString texte = Quantite::formater(milli);
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(Quantite::analyser(texte), milli);
    }
}
