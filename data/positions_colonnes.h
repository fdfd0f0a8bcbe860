#pragma once

#include "data/description_table.h"
#include "data/ligne_resultat.h"

#include <QString>

#include <optional>
#include <vector>

// Where each column of a table sits in the rows of one result: looked up
// once by label for the whole result, so that reading a row takes its values
// by position.
class PositionsColonnes
{
public:
    // The labels are the columns' SQL names, after the prefix and a full stop
    // when a joined query labels each table's columns.
    PositionsColonnes(const DescriptionTable &table, const LigneResultat::Etiquettes &etiquettes,
                      const std::optional<QString> &prefixe);

    // The value of the column at that index of the table, or nullptr when the
    // result has no such column.
    const ValeurSql *valeur(const LigneResultat &ligne, int colonne) const
    {
        const int position = _positions[size_t(colonne)];
        return position < 0 ? nullptr : &ligne.valeurs()[size_t(position)];
    }
    const QString &etiquette(int colonne) const { return _etiquettes[size_t(colonne)]; }

private:
    std::vector<int> _positions;
    std::vector<QString> _etiquettes;
};
