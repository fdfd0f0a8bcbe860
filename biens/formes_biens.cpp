/*
 * Writes dates and record numbers as text; zero-padding makes dates from years 0 to 9999 sort
 * chronologically as text.
 */
#include "biens/formes_biens.h"

namespace formes_biens {

QString dateIso(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString numero(const QString &prefixe, const QString &uuid)
{
    return prefixe + uuid.left(6).toUpper();
}

} // namespace formes_biens
