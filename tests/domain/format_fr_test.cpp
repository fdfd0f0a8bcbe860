/*
 * Pins the exact French text produced for numbers, dates, times and counted words. Each table
 * stores the text obtained next to the text expected, and a loop then compares the two. Input that
 * cannot be shown, such as NaN or an impossible day, gives an empty string and not an error.
 */
#include "domain/format_fr.h"
#include "tests/domain/textes.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <limits>

TEST(FormatFr, lesNombresOntLaVirguleEtLesGroupesFrancais)
{
    struct Cas
    {
        const char *nom;
        // Filled while the table is being built, so every formatting call has run before the loop
        // sets its first trace.
        QString obtenu;
        QString attendu;
    };
    // The second argument of decimal is the scale: 8550 at scale 2 is 85.50, and trailing zeros
    // go, leaving 85,5. The third is the least number of decimals kept, so 200 at scale 2 with a
    // minimum of 1 gives 2,0. For -5 the integer part is zero and carries no sign, so the minus
    // has to be written separately. The absolute value of int64 min does not fit in an int64, so
    // simply negating it would overflow.
    const Cas cas[] = {
        {"zero", FormatFr::entier(0), avecFines("0")},
        {"sans groupe sous mille", FormatFr::entier(999), avecFines("999")},
        {"un groupe a mille", FormatFr::entier(1500), avecFines("1_500")},
        {"negatif groupe", FormatFr::entier(-1234567), avecFines("-1_234_567")},
        {"int64 min sans debordement", FormatFr::entier(std::numeric_limits<qint64>::min()),
         avecFines("-9_223_372_036_854_775_808")},
        {"surface en centiemes", FormatFr::decimal(8550, 2), avecFines("85,5")},
        {"zeros de fin retires", FormatFr::decimal(12000, 2), avecFines("120")},
        {"une decimale au moins", FormatFr::decimal(200, 2, 1), avecFines("2,0")},
        {"decimales fixes et groupes", FormatFr::decimal(150000, 2, 2), avecFines("1_500,00")},
        {"fraction de zero negative", FormatFr::decimal(-5, 2), avecFines("-0,05")},
        {"reel arrondi", FormatFr::reel(12.54, 1), avecFines("12,5")},
        {"taux a sept decimales", FormatFr::reel(0.0015245, 7), avecFines("0,0015245")},
        {"pourcentage", FormatFr::reel(35.5, 2), avecFines("35,5")},
        {"reel entier a une decimale", FormatFr::reel(30, 1, 1), avecFines("30,0")},
        {"reel grand groupe", FormatFr::reel(1234.5, 1), avecFines("1_234,5")},
        {"reel non fini", FormatFr::reel(std::nan(""), 2), QString()},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.obtenu, c.attendu);
    }
}

TEST(FormatFr, uneSeuleFormeDeDateEtDHeure)
{
    struct Cas
    {
        const char *nom;
        QString obtenu;
        QString attendu;
    };
    const QDateTime matin(QDate(2026, 12, 28), QTime(9, 5, 42));
    // Seconds are cut, not rounded: 09:05:42 reads 09:05. dateIso keeps the day written in the
    // text, so 23:30 UTC on the 28th stays the 28th even where local time is already the 29th.
    // Month and day need two digits and must exist in the calendar. QString() equals any empty
    // string in Qt, so these rows do not tell null from empty.
    const Cas cas[] = {
        {"date", FormatFr::date(QDate(2026, 12, 28)), QStringLiteral("28/12/2026")},
        {"jour et mois sur deux chiffres", FormatFr::date(QDate(2026, 3, 5)), QStringLiteral("05/03/2026")},
        {"heure sans secondes", FormatFr::heure(QTime(9, 5, 42)), QStringLiteral("09:05")},
        {"date et heure locales", FormatFr::dateHeure(matin), QStringLiteral("28/12/2026 09:05")},
        {"jour ISO", FormatFr::dateIso(QStringLiteral("2026-12-28")), QStringLiteral("28/12/2026")},
        {"date-heure ISO", FormatFr::dateIso(QStringLiteral("2026-12-28T11:30:00")), QStringLiteral("28/12/2026")},
        {"aucune date", FormatFr::dateIso(std::nullopt), QString()},
        {"date-heure UTC au millieme", FormatFr::dateIso(QStringLiteral("2026-12-28T23:30:00.000Z")),
         QStringLiteral("28/12/2026")},
        {"annee sur trois chiffres", FormatFr::dateIso(QStringLiteral("0987-03-05")), QStringLiteral("05/03/987")},
        {"texte vide", FormatFr::dateIso(QString()), QString()},
        {"mois hors du calendrier", FormatFr::dateIso(QStringLiteral("2026-13-45")), QString()},
        {"29 fevrier d'une annee commune", FormatFr::dateIso(QStringLiteral("2026-02-29")), QString()},
        {"chiffres sans zero", FormatFr::dateIso(QStringLiteral("2024-3-7")), QString()},
        {"pas une date", FormatFr::dateIso(QStringLiteral("demain")), QString()},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.obtenu, c.attendu);
    }
}

TEST(FormatFr, unCompteAccordeSesMots)
{
    struct Cas
    {
        const char *nom;
        QString obtenu;
        QString attendu;
    };
    // The singular covers -1, 0 and 1; the plural starts at 2 in absolute value. Without a plural
    // form an "s" is added to the end of the word, which would be wrong for "jour ouvrable", so
    // such phrases pass both forms. accord picks the words by the same count but leaves the number
    // out.
    const Cas cas[] = {
        {"zero au singulier", FormatFr::nombre(0, QStringLiteral("vente")), QStringLiteral("0 vente")},
        {"un au singulier", FormatFr::nombre(1, QStringLiteral("vente")), QStringLiteral("1 vente")},
        {"deux au pluriel", FormatFr::nombre(2, QStringLiteral("vente")), QStringLiteral("2 ventes")},
        {"groupes du compte", FormatFr::nombre(1500, QStringLiteral("pièce")), avecFines("1_500 pièces")},
        {"moins un au singulier", FormatFr::nombre(-1, QStringLiteral("point")), QStringLiteral("-1 point")},
        {"moins deux au pluriel", FormatFr::nombre(-2, QStringLiteral("point")), QStringLiteral("-2 points")},
        {"pluriel donne", FormatFr::nombre(3, QStringLiteral("jour ouvrable"), QStringLiteral("jours ouvrables")),
         QStringLiteral("3 jours ouvrables")},
        {"pluriel donne non pris au singulier",
         FormatFr::nombre(1, QStringLiteral("opération refusée"), QStringLiteral("opérations refusées")),
         QStringLiteral("1 opération refusée")},
        {"mots seuls", FormatFr::accord(4, QStringLiteral("sera perdue"), QStringLiteral("seront perdues")),
         QStringLiteral("seront perdues")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.obtenu, c.attendu);
    }
}
