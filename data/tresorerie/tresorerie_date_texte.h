#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// Calendar days kept in text columns as YYYY-MM-DD and months as YYYY-MM,
// zero-padded with a four-digit year, so that comparing two texts compares
// the dates. Readers take a day from the first ten characters of a text and a
// month from the first seven, so that a longer ISO-8601 text counts by its date.

// Throws "date_invalide" for an invalid day or one outside the years 1 to
// 9999, whose text would not sort with the others.
QString texteJour(const QDate &jour);
QString texteMois(const QDate &jour);

// None when the text does not begin with a valid day (or month).
std::optional<QDate> lireJour(QStringView texte);
// The first day of the month.
std::optional<QDate> lireMois(QStringView texte);
