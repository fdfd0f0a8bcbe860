/*
 * Checks the date arithmetic behind a lease's schedule, through static BiensService functions that
 * need no database. nombreEcheances turns a period into a number of instalments, datesEcheances
 * turns that number into ISO dates, and one test chains the two.
 */
#include "biens/biens_service.h"

#include <gtest/gtest.h>

namespace {

QDate jour(int a, int m, int j)
{
    return QDate(a, m, j);
}

} // namespace

TEST(Echeancier, nombreDEcheancesCompteLesMoisDuCalendrierBornesDe1A60)
{
    struct Cas
    {
        const char *nom;
        QDate debut;
        std::optional<QDate> fin;
        int attendu;
    };
    // The expected count is the difference in calendar months plus one, days ignored: November
    // 2024 to February 2025 is 12 - 9 + 1 = 4. It is then held between 1 and 60, and a lease
    // without an end counts 12.
    const Cas cas[] = {
        {"sans fin", jour(2024, 1, 15), std::nullopt, 12},
        {"meme jour", jour(2024, 3, 31), jour(2024, 3, 31), 1},
        {"meme mois, jours ignores", jour(2024, 3, 20), jour(2024, 3, 1), 1},
        {"mois suivant avec un jour plus petit", jour(2024, 3, 20), jour(2024, 4, 10), 2},
        {"mois suivant avec un jour plus grand", jour(2024, 3, 1), jour(2024, 4, 30), 2},
        {"a cheval sur deux annees", jour(2024, 11, 20), jour(2025, 2, 10), 4},
        {"decembre a janvier", jour(2024, 12, 31), jour(2025, 1, 1), 2},
        {"exactement 60 mois", jour(2024, 1, 1), jour(2028, 12, 31), 60},
        {"84 mois ramenes a 60", jour(2024, 1, 1), jour(2030, 12, 31), 60},
        // A start after the end month is refused by the lease; the count alone stays at least 1.
        {"fin avant le debut", jour(2024, 6, 1), jour(2023, 1, 1), 1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(BiensService::nombreEcheances(c.debut, c.fin), c.attendu);
    }
}

TEST(Echeancier, premiereEcheanceAuDebutPuisLeJourDEcheanceDesMoisSuivants)
{
    struct Cas
    {
        const char *nom;
        QDate debut;
        qint64 jourEcheance;
        int n;
        QStringList attendu;
    };
    // The first date is the start day itself, even when the due day of that month has passed.
    // Later ones take the due day, held between 1 and 28: day 30 gives 28 February, then 28 March.
    const Cas cas[] = {
        {"bail d'un an sans fin",
         jour(2024, 1, 15),
         5,
         12,
         {"2024-01-15", "2024-02-05", "2024-03-05", "2024-04-05", "2024-05-05", "2024-06-05", "2024-07-05",
          "2024-08-05", "2024-09-05", "2024-10-05", "2024-11-05", "2024-12-05"}},
        {"l'annee passe apres decembre", jour(2024, 11, 20), 10, 4, {"2024-11-20", "2024-12-10", "2025-01-10", "2025-02-10"}},
        {"une seule echeance le 31", jour(2024, 3, 31), 5, 1, {"2024-03-31"}},
        // February is short, but the due day never goes above 28.
        {"jour 30 ramene a 28", jour(2024, 1, 31), 30, 3, {"2024-01-31", "2024-02-28", "2024-03-28"}},
        {"jour 0 ramene a 1", jour(2024, 1, 15), 0, 2, {"2024-01-15", "2024-02-01"}},
        {"jour negatif ramene a 1", jour(2024, 1, 15), -7, 2, {"2024-01-15", "2024-02-01"}},
        {"debut en fin de mois, mois de 30 jours ensuite", jour(2025, 8, 31), 28, 3, {"2025-08-31", "2025-09-28", "2025-10-28"}},
        {"aucune", jour(2024, 1, 15), 5, 0, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(BiensService::datesEcheances(c.debut, c.jourEcheance, c.n), c.attendu);
    }
}

TEST(Echeancier, soixanteEcheancesSeTerminentAuJourDEcheanceDeDecembre2028)
{
    const QDate debut = jour(2024, 1, 1);
    // January 2024 to December 2030 is 84 months, cut to 60, so the last instalment falls five
    // years in, on 2028-12-07.
    const QStringList dates =
        BiensService::datesEcheances(debut, 7, BiensService::nombreEcheances(debut, jour(2030, 12, 31)));
    ASSERT_EQ(dates.size(), 60);
    EXPECT_EQ(dates.front(), QStringLiteral("2024-01-01"));
    EXPECT_EQ(dates.back(), QStringLiteral("2028-12-07"));
}

TEST(Echeancier, dateIsoCompleteAnneeMoisEtJourDeZeros)
{
    // The zeros keep the width fixed, so comparing two such texts compares the dates. The
    // QDateTime form drops the time.
    EXPECT_EQ(BiensService::dateIso(QDate(987, 3, 5)), QStringLiteral("0987-03-05"));
    EXPECT_EQ(BiensService::dateIso(QDateTime(QDate(2024, 12, 31), QTime(23, 59))), QStringLiteral("2024-12-31"));
}
