/*
 * Works out how many instalments a lease gets and on which dates they fall, each result depending
 * only on the arguments.
 */
#include "biens/echeancier_loyers.h"

#include "biens/formes_biens.h"

#include <algorithm>

namespace {

constexpr int echeancesSansFin = 12;
constexpr int echeancesMax = 60;

} // namespace

int EcheancierLoyers::nombreEcheances(const QDate &debut, const std::optional<QDate> &fin)
{
    if (!fin)
        return echeancesSansFin;
    // Days are ignored: 30 November 2024 to 1 February 2025 gives 12 * 1 + (2 - 11) + 1 = 4.
    const int mois = 12 * (fin->year() - debut.year()) + (fin->month() - debut.month()) + 1;
    return std::clamp(mois, 1, echeancesMax);
}

QStringList EcheancierLoyers::datesEcheances(const QDate &debut, qint64 jour, int n)
{
    const int jourDuMois = int(std::clamp(jour, jourMin, jourMax));
    QStringList dates;
    if (n < 1)
        return dates;
    dates.reserve(n);
    dates.append(formes_biens::dateIso(debut));
    // Counting from the 1st keeps addMonths from shortening a date such as the 31st.
    const QDate premierDuMois(debut.year(), debut.month(), 1);
    for (int i = 1; i < n; ++i) {
        const QDate mois = premierDuMois.addMonths(i);
        dates.append(formes_biens::dateIso(QDate(mois.year(), mois.month(), jourDuMois)));
    }
    return dates;
}
