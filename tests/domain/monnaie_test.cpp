/*
 * Exercises the currency type that holds amounts as int64 counts of minor units. Amounts come in
 * from server JSON or from typed text, and go out as a decimal number for the server or as grouped
 * text for display. The two ways in treat bad input differently: unreadable server values become
 * 0, while unreadable typed text yields no value. Server values outside int64 raise an error. Many
 * rows sit right at the int64 limits, where a detour through double or a careless negation would
 * show.
 */
#include "tests/support/matchers.h"
#include "domain/monnaie.h"
#include "tests/domain/textes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

const Monnaie fcfa = Monnaie::parDefaut();
const Monnaie euro(QStringLiteral("€"), 2, QStringLiteral("EUR"));
// The largest minor unit whose scale factor an int64 holds.
const Monnaie dixHuit(QStringLiteral("X"), 18, QStringLiteral("XXX"));

} // namespace

TEST(Monnaie, laMonnaieParDefautEstLeFrancCfa)
{
    // The default's symbol, without a space, is part of the equality, so changing it breaks this
    // line as well as the formatted texts below.
    EXPECT_EQ(fcfa, Monnaie(QStringLiteral("FCFA"), 0, QStringLiteral("XOF")));
    EXPECT_EQ(fcfa.symbole(), QStringLiteral("FCFA"));
    EXPECT_EQ(fcfa.decimales(), 0);
    EXPECT_EQ(fcfa.code(), QStringLiteral("XOF"));
    EXPECT_EQ(fcfa.facteur(), 1);
}

TEST(Monnaie, lesDecimalesVontDeZeroADixHuit)
{
    struct Cas
    {
        const char *nom;
        qint64 decimales;
        // None means that construction must throw.
        std::optional<qint64> facteur;
    };
    // The factor is ten to the power of the decimals. 10^18 fits in an int64, whose maximum is
    // about 9.22 x 10^18, and 10^19 does not. 2^32 + 2 keeps only 2 in its low 32 bits, so the
    // range has to be checked on the 64-bit value before any narrowing to int.
    const Cas cas[] = {
        {"aucune", 0, 1},
        {"centimes", 2, 100},
        {"la plus grande puissance de dix d'un int64", 18, 1'000'000'000'000'000'000},
        {"négatives", -1, std::nullopt},
        {"10^19 dépasse int64", 19, std::nullopt},
        {"2^32 + 2 ne devient pas 2 en passant à int", (qint64(1) << 32) + 2, std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Construction is wrapped in a lambda so that the same expression serves both the valid
        // rows and those that must throw.
        const auto construire = [&] { return Monnaie(QStringLiteral("X"), c.decimales, QStringLiteral("XXX")); };
        if (c.facteur)
            EXPECT_EQ(construire().facteur(), *c.facteur);
        else
            EXPECT_THAT(construire, LeveCode("decimales_invalides"));
    }
}

// The value is scaled by the currency's factor first and rounded afterwards, so a half is half a
// minor unit: half a franc, or half a cent.
TEST(Monnaie, lesMontantsDuServeurSontArrondisAuPlusProcheLesDemiesLoinDeZero)
{
    struct Cas
    {
        const char *nom;
        const Monnaie &monnaie;
        // The JSON type matters: an integer, a real and a text holding the same figure may take
        // different routes to the result.
        Json valeur;
        qint64 attendu;
    };
    // Reals are scaled as doubles, and the expected results follow from that. 0.29 times 100 falls
    // just under 29, so truncating would give 28. 1.005 times 100 falls just under 100.5 and gives
    // 100, while 2.675 times 100 lands on 267.5 and gives 268. Integers and texts must stay exact
    // beyond 2^53, where doubles can no longer tell neighbouring integers apart. A huge exponent
    // is harmless on zero, and a hugely negative one gives 0.
    const Cas cas[] = {
        {"nombre entier", fcfa, 1500, 1500},
        {"texte numérique", fcfa, "1500", 1500},
        {"réel sous la demie", fcfa, 1500.4, 1500},
        {"demie positive", fcfa, 1500.5, 1501},
        {"1499,5 monte aussi, loin de zéro", fcfa, 1499.5, 1500},
        {"demie négative", fcfa, -2.5, -3},
        {"null", fcfa, nullptr, 0},
        {"texte illisible", fcfa, "n/a", 0},
        {"la virgule n'est pas un séparateur décimal", fcfa, "12,5", 0},
        {"texte vide", fcfa, "", 0},
        {"signe seul", fcfa, "-", 0},
        {"exposant sans chiffres", fcfa, "1e", 0},
        {"deux points", fcfa, "1.2.3", 0},
        {"NaN n'est pas un nombre", fcfa, "NaN", 0},
        {"Infinity n'est pas un nombre", fcfa, "-Infinity", 0},
        {"réel NaN, que JSON écrit null", fcfa, std::numeric_limits<double>::quiet_NaN(), 0},
        {"réel infini, que JSON écrit null", fcfa, -std::numeric_limits<double>::infinity(), 0},
        {"booléen", fcfa, true, 0},
        {"tableau", fcfa, Json::array({1500}), 0},
        {"espaces autour, signe et exposant", fcfa, " \t+1.5e3\n", 1500},
        {"exposant négatif, E majuscule", fcfa, "15E-1", 2},
        {"point sans chiffre après", fcfa, "5.", 5},
        {"point sans chiffre avant", fcfa, "-.5", -1},
        {"zéro négatif", fcfa, -0.0, 0},
        {"zéros en tête et en queue", fcfa, "000123.4500", 123},
        {"exposant démesuré sur zéro", fcfa, "0e999999999999", 0},
        {"valeur infime", fcfa, "1e-999999999999", 0},
        {"entier au-delà de 2^53, qu'un double arrondit", fcfa, 9007199254740993, 9007199254740993},
        {"int64 max en texte", fcfa, "9223372036854775807", int64Max},
        {"int64 min en texte", fcfa, "-9223372036854775808", int64Min},
        {"int64 max en nombre", fcfa, int64Max, int64Max},
        {"euros", euro, 12.34, 1234},
        {"centimes que le double tient mal", euro, 0.29, 29},
        {"19,99\u202F€", euro, 19.99, 1999},
        {"1,005\u202F€ est 100,49999… en double", euro, 1.005, 100},
        {"2,675\u202F€ est exactement 267,5 en double", euro, 2.675, 268},
        {"euros au-delà de 2^53 centimes, pris exactement", euro, "1234567890123456.78", 123456789012345678},
        {"int64 max en euros", euro, "92233720368547758.07", int64Max},
        {"int64 min en euros", euro, "-92233720368547758.08", int64Min},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.monnaie.depuisServeur(c.valeur), c.attendu);
    }
}

// Average costs keep four more digits than amounts: the factor is the currency's own times 10000.
// For euros 12.3456 x 100 x 10000 is 12345600; for francs 1234.5678 x 10000 is 12345678.
TEST(Monnaie, lesCoutsMoyensDuServeurSontEnDixMilliemesDUniteMineure)
{
    struct Cas
    {
        const char *nom;
        const Monnaie &monnaie;
        Json valeur;
        qint64 attendu;
    };
    const Cas cas[] = {
        {"euros", euro, 12.3456, 12345600},
        {"francs CFA", fcfa, 1234.5678, 12345678},
        {"texte", euro, "-0.015", -15000},
        {"null", euro, nullptr, 0},
        {"texte illisible", fcfa, "n/a", 0},
        {"int64 max", fcfa, "922337203685477.5807", int64Max},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.monnaie.cmupDepuisServeur(c.valeur), c.attendu);
    }
}

TEST(Monnaie, uneValeurDuServeurHorsDesInt64EchoueSansBoucler)
{
    struct Cas
    {
        const char *nom;
        // Holds the call instead of its result, so the exception is raised inside the check and
        // not while the table is built.
        std::function<qint64()> lire;
    };
    // Here the text is readable but too large, which must be an error and not the 0 given to
    // unreadable text. The largest unsigned 64-bit value would turn into -1 if cast to signed. A
    // thousand digits exceed even the range of double, which ends near 1.8 x 10^308. For the
    // average cost, 922337203685478 fits by itself, and only the multiplication by 10000 passes
    // the limit.
    const Cas cas[] = {
        {"int64 max + 1", [] { return fcfa.depuisServeur("9223372036854775808"); }},
        {"int64 min - 1", [] { return fcfa.depuisServeur("-9223372036854775809"); }},
        {"entier non signé de 64 bits", [] { return fcfa.depuisServeur(std::numeric_limits<quint64>::max()); }},
        {"réel 1e19", [] { return fcfa.depuisServeur(1e19); }},
        {"exposant démesuré", [] { return fcfa.depuisServeur("1e999999999999"); }},
        {"non entier, par la voie du double", [] { return fcfa.depuisServeur("123456789012345678901.5"); }},
        {"mille chiffres avant une fraction", [] { return fcfa.depuisServeur(std::string(1000, '9').append(".5")); }},
        {"int64 max + 1 centime", [] { return euro.depuisServeur("92233720368547758.08"); }},
        {"coût moyen multiplié par 10000", [] { return fcfa.cmupDepuisServeur("922337203685478"); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT(c.lire, LeveCode("hors_limites"));
    }
}

TEST(Monnaie, leMessageHorsLimitesCiteLaValeurSurUneLigne)
{
    try {
        fcfa.depuisServeur(std::string(1000, '9'));
        // Reached only if nothing was thrown. FAIL returns from the test and does not throw, so
        // the catch below cannot swallow it.
        FAIL() << "valeur acceptée";
    } catch (const OrvantisException &erreur) {
        EXPECT_TRUE(erreur.message().contains(QStringLiteral("999999999")));
        // The rejected value alone has 1000 characters, so the message has to quote a shortened
        // form of it.
        EXPECT_LT(erreur.message().size(), 120);
    }
}

TEST(Monnaie, versServeurDonneLeNombreDecimalDuServeur)
{
    struct Cas
    {
        const char *nom;
        const Monnaie &monnaie;
        qint64 montant;
        double attendu;
    };
    // The comparison is exact, so the result must be the very double that the literal denotes. At
    // int64 max that double is 2^63, one more than the amount: amounts beyond 2^53 may lose their
    // last digits on this way out.
    const Cas cas[] = {
        {"euros", euro, 1234, 12.34},
        {"montant négatif", euro, -5, -0.05},
        {"francs CFA", fcfa, 1500, 1500.0},
        {"zéro", euro, 0, 0.0},
        {"int64 max", fcfa, int64Max, 9223372036854775807.0},
        {"int64 min en euros", euro, int64Min, -92233720368547758.08},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.monnaie.versServeur(c.montant), c.attendu);
    }
}

TEST(Monnaie, formaterGroupeParTroisEtEcritExactementLesDecimales)
{
    struct Cas
    {
        const char *nom;
        const Monnaie &monnaie;
        qint64 montant;
        FormatMontant format;
        const char *attendu;
    };
    // Rows that pass {} instead keep the default format, which writes the symbol.
    const FormatMontant sansSymbole{.avecSymbole = false};
    // The digits are exact up to the int64 limits, which a double could not provide. The fraction
    // is padded to the currency's decimals, so 5 cents read 0,05 and not 0,5. For -5 cents the
    // integer part is zero, so the sign has to be written apart from it. Underscores in the
    // expected texts stand for the group separators.
    const Cas cas[] = {
        {"millions", fcfa, 1500000, {}, "1_500_000\u202FFCFA"},
        {"négatif", fcfa, -2500, {}, "-2_500\u202FFCFA"},
        {"zéro", fcfa, 0, {}, "0\u202FFCFA"},
        {"sous mille, sans séparateur", fcfa, 999, {}, "999\u202FFCFA"},
        {"mille", fcfa, 1000, {}, "1_000\u202FFCFA"},
        {"int64 max", fcfa, int64Max, {}, "9_223_372_036_854_775_807\u202FFCFA"},
        {"int64 min, dont la valeur absolue dépasse int64", fcfa, int64Min, {}, "-9_223_372_036_854_775_808\u202FFCFA"},
        {"euros", euro, 123456, {}, "1_234,56\u202F€"},
        {"centimes complétés à deux chiffres", euro, 100, {}, "1,00\u202F€"},
        {"le signe précède le zéro", euro, -5, {}, "-0,05\u202F€"},
        {"moins d'un euro", euro, 5, {}, "0,05\u202F€"},
        {"int64 max en euros", euro, int64Max, {}, "92_233_720_368_547_758,07\u202F€"},
        {"int64 min en euros", euro, int64Min, {}, "-92_233_720_368_547_758,08\u202F€"},
        {"sans symbole", euro, 123456, sansSymbole, "1_234,56"},
        {"négatif sans symbole", fcfa, -2500, sansSymbole, "-2_500"},
        {"dix-huit décimales", dixHuit, int64Max, {}, "9,223372036854775807\u202FX"},
        {"dix-huit décimales, int64 min", dixHuit, int64Min, {}, "-9,223372036854775808\u202FX"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.monnaie.formater(c.montant, c.format), avecFines(c.attendu));
    }
}

// An empty optional means the text was refused, which keeps it distinct from a typed zero.
TEST(Monnaie, analyserLitCeQueLOnTapeOuNeRendRien)
{
    struct Cas
    {
        const char *nom;
        const Monnaie &monnaie;
        QString texte;
        std::optional<qint64> attendu;
    };
    // Spaces are ignored, and comma and point both serve as decimal mark, with at least one digit
    // before it. A missing decimal is filled with a zero: 12,5 euros become 1250. That filling can
    // overflow by itself, as 92233720368547759 fits in an int64 but 100 times it does not. Leading
    // zeros make a text longer than the 19 digits of int64 max without making it too large, so
    // length cannot replace a range check. Arabic-Indic digits count as digits in Unicode but are
    // refused here.
    const Cas cas[] = {
        {"espace ordinaire entre les groupes", fcfa, QStringLiteral("1 500"), 1500},
        {"espace fine insécable", fcfa, QStringLiteral("1\u202F500"), 1500},
        {"espace insécable", fcfa, QStringLiteral("1\u00A0500"), 1500},
        {"espaces autour", fcfa, QStringLiteral("  25  "), 25},
        {"tabulation et fin de ligne", fcfa, QStringLiteral("\t25\n"), 25},
        {"zéro", fcfa, QStringLiteral("0"), 0},
        {"entier sans fraction", fcfa, QStringLiteral("12"), 12},
        {"zéros en tête à foison", fcfa, QStringLiteral("00000000000000000000000001"), 1},
        {"int64 max", fcfa, QStringLiteral("9223372036854775807"), int64Max},
        {"fraction sans décimales", fcfa, QStringLiteral("12,5"), std::nullopt},
        {"12.0 a une décimale de trop", fcfa, QStringLiteral("12.0"), std::nullopt},
        {"point sans chiffre après", fcfa, QStringLiteral("12."), std::nullopt},
        {"signe", fcfa, QStringLiteral("-5"), std::nullopt},
        {"signe plus", fcfa, QStringLiteral("+5"), std::nullopt},
        {"vide", fcfa, QString(), std::nullopt},
        {"seulement des espaces", fcfa, QStringLiteral(" \u202F "), std::nullopt},
        {"lettres", fcfa, QStringLiteral("abc"), std::nullopt},
        {"avec le symbole", fcfa, QStringLiteral("1 500\u202FFCFA"), std::nullopt},
        {"chiffres arabes-indiens", fcfa, QStringLiteral("\u0661\u0662"), std::nullopt},
        {"int64 max + 1", fcfa, QStringLiteral("9223372036854775808"), std::nullopt},
        {"virgule", euro, QStringLiteral("12,5"), 1250},
        {"point", euro, QStringLiteral("12.50"), 1250},
        {"centimes", euro, QStringLiteral("0,05"), 5},
        {"groupes et virgule", euro, QStringLiteral("1 234,56"), 123456},
        {"sortie de formater sans symbole", euro, QStringLiteral("1\u202F234,56"), 123456},
        {"entier", euro, QStringLiteral("12"), 1200},
        {"int64 max en euros", euro, QStringLiteral("92 233 720 368 547 758,07"), int64Max},
        {"trois décimales", euro, QStringLiteral("12,345"), std::nullopt},
        {"sans chiffre avant la virgule", euro, QStringLiteral(",5"), std::nullopt},
        {"point comme séparateur de milliers", euro, QStringLiteral("1.234,56"), std::nullopt},
        {"int64 max + 1 centime", euro, QStringLiteral("92233720368547758,08"), std::nullopt},
        {"int64 max + 1 par les zéros de complément", euro, QStringLiteral("92233720368547759"), std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.monnaie.analyser(c.texte), c.attendu);
    }
}

TEST(Monnaie, analyserRelitCeQueFormaterEcritSansSymbole)
{
    // The symbol has to be left out, since analyser refuses text that contains it.
    const FormatMontant sansSymbole{.avecSymbole = false};
    for (const Monnaie *monnaie : {&fcfa, &euro, &dixHuit}) {
        // No negative amounts, because analyser refuses a sign and the round trip would not hold
        // for them.
        for (qint64 montant : {qint64(0), qint64(1), qint64(5), qint64(999), qint64(1000), qint64(123456),
                               qint64(1'000'000'000'000'000), int64Max}) {
            const QString texte = monnaie->formater(montant, sansSymbole);
            SCOPED_TRACE(texte.toStdString() + " " + monnaie->code().toStdString());
            // An optional without a value never equals an amount, so a refused text fails here
            // too.
            EXPECT_EQ(monnaie->analyser(texte), montant);
        }
    }
}
