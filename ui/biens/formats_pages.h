#pragma once

#include <QString>

#include <optional>

// A date or date-time as DD/MM/YYYY; a text that reads as no date shows
// as it is stored.
QString dateFrOuTexte(const QString &texte);

// Hundredths of a percent at their shortest: 1000 gives "10", 1050 "10.5".
QString pourcent(qint64 centiemes);

// A typed rate from 0 to 100 % in hundredths, halves away from zero; none
// for what is not a finite number within that range.
std::optional<qint64> lirePourcent(const QString &texte);
