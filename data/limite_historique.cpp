/*
 * Goes back a year from the first of the month, then adds the days, so that no invalid date is
 * ever built.
 */
#include "data/limite_historique.h"

#include <QTimeZone>

QDateTime limiteHistorique(const QDateTime &maintenant)
{
    const QDate aujourdhui = maintenant.toUTC().date();
    // 29 February 2024 gives 1 February 2023 plus 28 days: 1 March 2023.
    const QDate debutMois(aujourdhui.year() - 1, aujourdhui.month(), 1);
    return QDateTime(debutMois.addDays(aujourdhui.day() - 1), QTime(0, 0), QTimeZone::utc());
}
