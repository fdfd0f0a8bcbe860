#pragma once

#include <QtGlobal>

// The money of one project, in minor units of the base currency.
struct BilanProjet
{
    qint64 budgetPrevu = 0;
    qint64 totalDepenses = 0;
    // Every movement that is not an expense.
    qint64 totalRecettes = 0;
    qint64 revenuPrevu = 0;

    // The share of the budget spent, in whole percent, halves away from zero;
    // not capped at 100, and 0 without a budget.
    qint64 consommationPct() const;

    bool operator==(const BilanProjet &) const = default;
};
