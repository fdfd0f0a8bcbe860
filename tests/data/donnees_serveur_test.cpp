/*
 * Checks how DonneesServeur turns a JSON record from the server into integers, flags, texts and
 * dates. Each test wraps a JSON value with the rules returned by conversions, then calls readers
 * by key. The tests tell apart three outcomes: a converted value, a fallback for an absent or null
 * key, and a DonneesException when a value is of the wrong kind. Member pointers and lambdas held
 * in tables let several readers go through the same checks.
 */
#include "data/donnees_exception.h"
#include "data/donnees_serveur.h"
#include "domain/nombre_decimal.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// The clock is fixed, so no result can depend on the day the tests run. decimalesBase sets the
// scale of amounts: 12.5 reads as 13 with 0 decimals and as 1250 with 2.
ConversionsServeur conversions(int decimalesBase)
{
    return {.decimal = &NombreDecimal::depuisServeur,
            .decimalesBase = decimalesBase,
            .maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0), QTimeZone::utc())};
}

using Lecture = qint64 (DonneesServeur::*)(const char *) const;

} // namespace

TEST(DonneesServeur, lesNombresDuServeurDeviennentDesEntiersArrondisAuPlusProche)
{
    struct Cas
    {
        const char *nom;
        Lecture lecture;
        int decimalesBase;
        Json valeur;
        qint64 attendu;
    };
    // coutMoyen adds four digits to the scale of amounts: 1.5 gives 15000 with 0 decimals and
    // 1500000 with 2. quantite ignores decimalesBase, so 2.5 gives 2500 even with 2. A half moves
    // away from zero: "0.0005" is 0.5 thousandth and gives 1, and -2.5 gives -3. Unreadable text,
    // null and booleans give 0 instead of a refusal.
    const Cas cas[] = {
        {"montant sans décimales, une moitié s'éloigne de zéro", &DonneesServeur::montant, 0, 12.5, 13},
        {"montant en texte", &DonneesServeur::montant, 0, "12.5", 13},
        {"montant négatif", &DonneesServeur::montant, 0, -2.5, -3},
        {"montant à deux décimales", &DonneesServeur::montant, 2, 12.5, 1250},
        {"virgule décimale : 0", &DonneesServeur::montant, 0, "12,5", 0},
        {"lettres : 0", &DonneesServeur::montant, 0, "douze", 0},
        {"null : 0", &DonneesServeur::montant, 0, nullptr, 0},
        {"booléen : 0", &DonneesServeur::montant, 0, true, 0},
        // The digits the server wrote, not the double nearest them, decide a
        // whole result, beyond 2^53 too; a fraction left over is rounded as the
        // money reading does everywhere, 1.005 × 100 included.
        {"au-delà de 2^53 centimes, exact", &DonneesServeur::montant, 2, "90071992547409.93", 9007199254740993},
        {"0,29 € que le double tient mal", &DonneesServeur::montant, 2, 0.29, 29},
        {"1,005 € : 100, comme Monnaie", &DonneesServeur::montant, 2, 1.005, 100},
        {"2,675 € : 268", &DonneesServeur::montant, 2, 2.675, 268},
        {"coût moyen en dix-millièmes", &DonneesServeur::coutMoyen, 0, 1.5, 15000},
        {"coût moyen à deux décimales", &DonneesServeur::coutMoyen, 2, 1.5, 1500000},
        {"quantité en millièmes", &DonneesServeur::quantite, 2, 2.5, 2500},
        {"millièmes", &DonneesServeur::milliemes, 0, "0.0005", 1},
        {"taux en centièmes", &DonneesServeur::centiemes, 0, 18, 1800},
        {"nombre arrondi", &DonneesServeur::nombreArrondi, 0, -2.5, -3},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // nlohmann reads a braced list of pairs that start with a string as an object, so this is
        // a record with the single key "v".
        const Json donnees{{"v", c.valeur}};
        // The parentheses around the .* expression are required, because the call would otherwise
        // bind before the member pointer is applied.
        EXPECT_EQ((DonneesServeur(donnees, conversions(c.decimalesBase)).*c.lecture)("v"), c.attendu);
        // Json::object() is spelled out because a default-constructed Json is null, not an empty
        // object.
        const Json vide = Json::object();
        EXPECT_EQ((DonneesServeur(vide, conversions(c.decimalesBase)).*c.lecture)("v"), 0);
    }
}

TEST(DonneesServeur, lesLecturesOptionnellesDonnentNullPourUneCleAbsenteOuNulle)
{
    using Optionnelle = std::optional<qint64> (DonneesServeur::*)(const char *) const;
    const Optionnelle lectures[] = {&DonneesServeur::montantOptionnel,    &DonneesServeur::quantiteOptionnelle,
                                    &DonneesServeur::milliemesOptionnels, &DonneesServeur::centiemesOptionnels,
                                    &DonneesServeur::nombreArrondiOptionnel, &DonneesServeur::entierOptionnel,
                                    &DonneesServeur::nombreTronqueOptionnel};
    const Json donnees{{"nul", nullptr}, {"zero", 0}};
    const DonneesServeur lu(donnees, conversions(2));
    for (const auto lecture : lectures) {
        EXPECT_EQ((lu.*lecture)("absent"), std::nullopt);
        EXPECT_EQ((lu.*lecture)("nul"), std::nullopt);
        // A stored 0 must come back as a value, distinct from nullopt, or a real zero from the
        // server would be taken for a missing one.
        EXPECT_EQ((lu.*lecture)("zero"), 0);
    }
    EXPECT_EQ(lu.texte("absent"), std::nullopt);
    EXPECT_EQ(lu.nombre("nul"), std::nullopt);
    EXPECT_EQ(lu.heure("absent"), std::nullopt);
}

// One rule for every table: a flag the server turned off, in whichever form
// it sends it, is off; only the JSON true turns on a flag that is off unless true.
TEST(DonneesServeur, unDrapeauEteintSousNImporteQuelleFormeEstFaux)
{
    // The optional separates a key that is absent (nullopt) from one that is present and null
    // (Json(nullptr)); both must leave each flag at its default.
    struct Cas
    {
        const char *nom;
        std::optional<Json> valeur;
        bool vraiSaufFaux;
        bool fauxSaufVrai;
    };
    // The two readers part ways on values that are neither a form of off nor the JSON true: the
    // number 1, "true", "oui" or an empty list read as true with vraiSaufFaux and false with
    // fauxSaufVrai. " FALSE " shows that surrounding spaces and case do not count.
    const Cas cas[] = {
        {"true", Json(true), true, true},
        {"false", Json(false), false, false},
        {"le nombre 0", Json(0), false, false},
        {"le nombre 0.0", Json(0.0), false, false},
        {"le texte 0", Json("0"), false, false},
        {"le texte false, en capitales et entouré", Json(" FALSE "), false, false},
        {"le nombre 1", Json(1), true, false},
        {"le texte true", Json("true"), true, false},
        {"un texte quelconque", Json("oui"), true, false},
        {"une liste", Json::array(), true, false},
        {"null", Json(nullptr), true, false},
        {"absent", std::nullopt, true, false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const Json donnees = c.valeur ? Json{{"f", *c.valeur}} : Json::object();
        const DonneesServeur lu(donnees, conversions(0));
        EXPECT_EQ(lu.vraiSaufFaux("f"), c.vraiSaufFaux);
        EXPECT_EQ(lu.fauxSaufVrai("f"), c.fauxSaufVrai);
    }
}

TEST(DonneesServeur, lesEntiersTextesHeuresDatesEtListesSuiventLeurConversion)
{
    const Json donnees{{"entier", 3.0},
                       {"reel", -2.9},
                       {"grand", 9223372036854775807},
                       {"texte", "Awa"},
                       {"heure", "08:30:15"},
                       {"heure_courte", "8:30"},
                       {"date", "2026-03-29T12:00:00+02:00"},
                       {"date_locale", "2026-03-29T12:00:00"},
                       {"date_illisible", "hier"},
                       {"jour", "2026-03-29T12:00:00Z"},
                       {"liste", Json::array({"ventes.lire", 2})},
                       {"objet", Json{{"a", 1}}},
                       {"taux", " 655.957 "},
                       {"taux_illisible", "nan"}};
    const DonneesServeur lu(donnees, conversions(0));
    // 3.0 is a real number without a fraction, which entier accepts; 2.5 is refused in the next
    // test.
    EXPECT_EQ(lu.entier("entier", 7), 3);
    EXPECT_EQ(lu.entier("absent", 7), 7);
    // This is 2^63 - 1, the largest qint64; passing through a double would round it to 2^63 and
    // overflow.
    EXPECT_EQ(lu.entier("grand", 0), 9223372036854775807);
    // Truncation goes toward zero: -2.9 gives -2, where rounding or flooring would give -3.
    EXPECT_EQ(lu.nombreTronque("reel", 7), -2);
    EXPECT_EQ(lu.nombreTronque("absent", 7), 7);
    EXPECT_EQ(lu.texteOuDefaut("absent", QStringLiteral("ac")), QStringLiteral("ac"));
    EXPECT_EQ(lu.texteRequis("texte"), QStringLiteral("Awa"));
    EXPECT_EQ(lu.heure("heure"), QStringLiteral("08:30"));
    // Seconds are cut off above, but a short hour comes back as it was sent, without a leading
    // zero.
    EXPECT_EQ(lu.heure("heure_courte"), QStringLiteral("8:30"));
    EXPECT_EQ(lu.dateHeure("date"), QDateTime(QDate(2026, 3, 29), QTime(10, 0), QTimeZone::utc()));
    // A date without an offset is read as local time. The expected value goes through the same
    // conversion, so the test holds in whichever time zone it runs.
    EXPECT_EQ(lu.dateHeure("date_locale"), QDateTime(QDate(2026, 3, 29), QTime(12, 0)).toUTC());
    // A text that is not a date gives nullopt, as an absent key does, and does not refuse the
    // record.
    EXPECT_EQ(lu.dateHeure("date_illisible"), std::nullopt);
    EXPECT_EQ(lu.dateHeure("absent"), std::nullopt);
    EXPECT_EQ(lu.partieDate("jour"), QStringLiteral("2026-03-29"));
    // Unlike dateHeure, partieDate answers an absent key with an empty string, not with nullopt.
    EXPECT_EQ(lu.partieDate("absent"), QString());
    EXPECT_EQ(lu.listeJson("liste"), QStringLiteral(R"(["ventes.lire",2])"));
    EXPECT_EQ(lu.listeJson("absent"), QStringLiteral("[]"));
    EXPECT_EQ(lu.texteJson("objet"), QStringLiteral(R"({"a":1})"));
    EXPECT_EQ(lu.nombre("taux"), 655.957);
    // "nan" must not become a NaN, which compares unequal even to itself and would spread through
    // later arithmetic. It gives 0.0, while an absent or null key gives nullopt.
    EXPECT_EQ(lu.nombre("taux_illisible"), 0.0);
    EXPECT_TRUE(lu.booleen("absent", true));
    // The default passed is the opposite of the stored value, so a reader that returned the
    // default would be caught.
    const Json faux{{"b", false}};
    EXPECT_FALSE(DonneesServeur(faux, conversions(0)).booleen("b", true));
}

// The caller catches exactly these, by their code, to pass the record over.
TEST(DonneesServeur, uneValeurDUnAutreGenreEstRefuseeSousUnSeulCode)
{
    // "liste" and "booleen" hold texts that merely look like a list and a boolean. "enorme" is
    // 2^64 - 1, which fits an unsigned 64-bit integer but not a qint64. "infini" is a finite
    // double, far beyond 64 bits.
    const Json donnees{{"nombre", 12},   {"fraction", 2.5},          {"texte", "3"},
                       {"liste", "[]"},  {"enorme", 18446744073709551615u}, {"infini", 1e300},
                       {"booleen", "true"}};
    const DonneesServeur lu(donnees, conversions(0));
    struct Cas
    {
        const char *nom;
        // The reads are wrapped in lambdas so that they run inside the try below, not while the
        // table is being built.
        std::function<void()> lecture;
    };
    const Cas cas[] = {
        {"un nombre pour un texte", [&] { lu.texte("nombre"); }},
        {"un nombre pour un texte par défaut", [&] { lu.texteOuDefaut("nombre", QString()); }},
        {"un texte requis absent", [&] { lu.texteRequis("absent"); }},
        {"une heure qui est un nombre", [&] { lu.heure("nombre"); }},
        {"une date réduite à son jour qui est un nombre", [&] { lu.partieDate("nombre"); }},
        {"une fraction pour un entier", [&] { lu.entier("fraction", 0); }},
        {"un texte pour un entier", [&] { lu.entier("texte", 0); }},
        {"un entier au-delà de 64 bits", [&] { lu.entier("enorme", 0); }},
        {"un texte pour un nombre tronqué", [&] { lu.nombreTronque("texte", 0); }},
        {"un nombre tronqué au-delà de 64 bits", [&] { lu.nombreTronque("infini", 0); }},
        {"un texte pour un booléen", [&] { lu.booleen("booleen", true); }},
        {"un texte pour une liste", [&] { lu.listeJson("liste"); }},
        {"un montant au-delà de 64 bits", [&] { lu.montant("infini"); }},
        {"des données qui ne sont pas un objet", [] {
             static const Json liste = Json::array();
             // The constructor itself refuses a list, before any key is read.
             DonneesServeur(liste, conversions(0));
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            c.lecture();
            // ADD_FAILURE lets the loop go on, so one missing refusal does not hide the cases
            // after it.
            ADD_FAILURE() << "aucun refus";
        } catch (const DonneesException &refus) {
            EXPECT_EQ(refus.code(), DonneesServeur::codeRefus);
            EXPECT_TRUE(refus.message().startsWith(QStringLiteral("Enregistrement du serveur illisible"))) << refus.message().toStdString();
        }
    }
    // A default-constructed Json is null. Unlike the list above, it is accepted and read as a
    // record without keys, so the default comes back.
    const Json nul;
    EXPECT_EQ(DonneesServeur(nul, conversions(0)).texteOuDefaut("nom", QStringLiteral("ac")), QStringLiteral("ac"));
}
