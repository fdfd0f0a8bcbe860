#pragma once

#include "data/valeur_sql.h"

// A WHERE clause with its bound arguments, built from typed columns.
struct Condition
{
    QString sql;
    ArgumentsSql arguments;
};

Condition operator&&(const Condition &a, const Condition &b);
Condition operator||(const Condition &a, const Condition &b);
Condition operator!(const Condition &a);

struct Ordre
{
    QString sql;
    bool decroissant = false;
};

// What a select keeps and in which order; every part may be left out.
struct Selection
{
    std::optional<Condition> condition{};
    std::vector<Ordre> ordre{};
    std::optional<qint64> limite{};
    std::optional<qint64> decalage{};
};
