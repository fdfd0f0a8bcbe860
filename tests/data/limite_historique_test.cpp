#include "data/limite_historique.h"

#include <QTimeZone>

#include <gtest/gtest.h>

// The purge, the reports and the cash journal read the same limit: on a 29
// February two of them once differed by a day.
TEST(LimiteHistorique, minuitUtcDuMemeJourDouzeMoisAvant)
{
    struct Cas
    {
        const char *nom;
        QDateTime maintenant;
        QDate limite;
    };
    const auto utc = [](QDate jour, QTime heure) { return QDateTime(jour, heure, QTimeZone::utc()); };
    const Cas cas[] = {
        {"en journée", utc(QDate(2026, 3, 29), QTime(10, 0)), QDate(2025, 3, 29)},
        {"à minuit pile", utc(QDate(2026, 3, 29), QTime(0, 0)), QDate(2025, 3, 29)},
        {"une seconde avant minuit", utc(QDate(2026, 3, 29), QTime(23, 59, 59)), QDate(2025, 3, 29)},
        // The day the year before lacks rolls into March, as SQLite's '-12 months'.
        {"un 29 février", utc(QDate(2024, 2, 29), QTime(23, 59)), QDate(2023, 3, 1)},
        {"le 28 février d'une année bissextile", utc(QDate(2024, 2, 28), QTime(12, 0)), QDate(2023, 2, 28)},
        {"le 1er mars d'une année bissextile", utc(QDate(2024, 3, 1), QTime(12, 0)), QDate(2023, 3, 1)},
        {"le 28 février après une année bissextile", utc(QDate(2025, 2, 28), QTime(12, 0)), QDate(2024, 2, 28)},
        {"le 1er janvier", utc(QDate(2026, 1, 1), QTime(8, 0)), QDate(2025, 1, 1)},
        {"la date UTC, pas la locale", QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone(7200)),
         QDate(2025, 3, 28)},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(limiteHistorique(c.maintenant), utc(c.limite, QTime(0, 0)));
    }
}
