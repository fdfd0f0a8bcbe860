#pragma once

#include "data/condition.h"
#include "data/table.h"

// The order in which rows were inserted: SQLite's rowid, which an
// insert-or-update over an existing row keeps. No column of these tables
// records it otherwise.
inline Ordre ordreInsertion(const Table &table, bool decroissant = false)
{
    return {guillemetsSql(table.aliasedName()) + QStringLiteral(".rowid"), decroissant};
}
