#pragma once

#include "data/valeur_sql.h"

// A value computed by SQL at write time ("quantite_milli" + ?), with its own
// bound arguments. The text comes from code, never from data.
struct ExpressionSql
{
    QString sql;
    ArgumentsSql arguments;
};
