#pragma once

#include "data/base_de_donnees.h"

#include <optional>

// Tables that hold at most one row (the e-invoice and loyalty settings), and
// selections that match at most one (the open till session).

// The one row, or none; a second one fails the read ("lecture_invalide")
// rather than let a reader pick either.
template<class T>
std::optional<typename T::Ligne> lireLigneUnique(BaseDeDonnees &base, const T &table,
                                                 std::optional<Condition> condition = std::nullopt)
{
    auto lignes = base.selectionner(table, {.condition = std::move(condition), .limite = 2});
    if (lignes.size() > 1)
        throw DonneesException::lecture(
            QStringLiteral("« %1 » contient plusieurs lignes là où une seule est permise").arg(table.nomSql()));
    if (lignes.empty())
        return std::nullopt;
    return std::move(lignes.front());
}

// Deletes every row, then inserts the values, in one transaction: whatever
// uuid the new row bears, the table is left with it alone.
template<class T, class Inserable>
void remplacerLigneUnique(BaseDeDonnees &base, const T &table, const Inserable &valeurs)
{
    base.transaction([&] {
        base.supprimerTout(table);
        base.inserer(table, valeurs);
    });
}
