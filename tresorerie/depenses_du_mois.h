#pragma once

#include "data/tables/depenses.h"

#include <QDate>
#include <QHash>

#include <vector>

// The expenses of one month that a search retains, and their total: the
// total follows the search as well as the month.
struct DepensesDuMois
{
    std::vector<DepenseLocale> lignes;
    qint64 totalMineur = 0;
};

// "2024-03": what the days of that month's expenses begin with.
QString prefixeMois(const QDate &mois);

// Kept in their given order. The search, trimmed, matches whatever the case
// the label of the expense's category (libelles, by uuid; a deleted one has
// none) or the amount in minor units written as plain digits.
DepensesDuMois depensesDuMois(const std::vector<DepenseLocale> &depenses, const QHash<QString, QString> &libelles,
                              const QDate &mois, const QString &recherche);
