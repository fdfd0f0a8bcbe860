#pragma once

#include <QString>

#include <optional>

// A count of 10^-decimales written as the shortest decimal number, with a
// point and without trailing zeros: 12000 at 2 decimals gives "120", 8525
// gives "85.25", 150000 at none "150000". What a field of the property
// pages is filled with.
QString decimalCourt(qint64 valeur, int decimales);

// Hundredths with at least one decimal: 150 gives "1.5", 200 "2.0", 8525
// "85.25".
QString centiemesDecimaux(qint64 centiemes);

// An ISO-8601 date or date-time as DD/MM/YYYY, its time dropped; the empty
// text for none or a text that reads as no date; the year as a plain number
// (the stock pages' dateFr takes the characters as they stand).
QString dateValideFr(const std::optional<QString> &texte);
