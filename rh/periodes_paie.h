#pragma once

#include <QDate>
#include <QString>

// A pay month is its "YYYY-MM" text.

// "2025-03" for any day of March 2025, the year on four digits.
QString periodeDe(const QDate &jour);
// "mars 2025"; a text that is no year and month 1 to 12 comes back as it is.
QString libellePeriode(const QString &periode);
// Refuses with "periode_invalide" what is not "YYYY-MM" with a month 01 to 12.
void exigerPeriode(const QString &periode);
