/*
 * Resolves a table's columns to result positions, filling two vectors in step so that one column
 * index serves both.
 */
#include "data/positions_colonnes.h"

PositionsColonnes::PositionsColonnes(const DescriptionTable &table, const LigneResultat::Etiquettes &etiquettes,
                                     const std::optional<QString> &prefixe)
{
    _positions.reserve(table.colonnes.size());
    _etiquettes.reserve(table.colonnes.size());
    for (const auto &colonne : table.colonnes) {
        QString etiquette = prefixe ? *prefixe + QLatin1Char('.') + colonne.nomSql : colonne.nomSql;
        // -1 marks a column missing from the result, which valeur turns into nullptr.
        _positions.push_back(etiquettes.value(etiquette, -1));
        _etiquettes.push_back(std::move(etiquette));
    }
}
