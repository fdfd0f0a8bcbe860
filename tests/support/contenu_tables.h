#pragma once

#include "data/app_database.h"

#include <string>

// Every row of the tables given, as text, table by table: two readings equal
// when not one row changed.
template<class... Tables>
std::string contenuTables(AppDatabase &base, const Tables &...tables)
{
    std::string texte;
    const auto ajouter = [&](const auto &table) {
        texte += table.nomSql().toStdString() + ":\n";
        for (const auto &ligne : base.selectionner(table))
            texte += ligne.toJson().dump() + "\n";
    };
    (ajouter(tables), ...);
    return texte;
}
