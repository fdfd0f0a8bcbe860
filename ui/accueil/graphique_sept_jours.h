#pragma once

#include "domain/monnaie.h"

#include <QWidget>

#include <utility>
#include <vector>

// The turnover of the last days as bars on a common base line, the short
// amount above each bar that has sales and the day's label below.
class GraphiqueSeptJours : public QWidget
{
public:
    using Serie = std::vector<std::pair<QString, qint64>>;

    GraphiqueSeptJours(const Serie &serie, const Monnaie &monnaie, QWidget *parent = nullptr);

    // Logical pixels, between hauteurMin and hauteurMax; max is the series' largest
    // amount, 0 when none is above 0.
    static int hauteurBarre(qint64 montant, qint64 max);
    // "2.4 M", "16 k", "950" in units of the currency.
    static QString montantCourt(qint64 montant, const Monnaie &monnaie);

    static constexpr int hauteurMin = 3;
    static constexpr int hauteurMax = 80;
    static constexpr int hauteurZone = 130;
};
