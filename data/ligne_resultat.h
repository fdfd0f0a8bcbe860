#pragma once

#include "data/valeur_sql.h"

#include <QHash>

#include <memory>

// One result row: values by column label. The labels are shared by every row
// of one result.
class LigneResultat
{
public:
    using Etiquettes = QHash<QString, int>;

    LigneResultat(std::shared_ptr<const Etiquettes> etiquettes, std::vector<ValeurSql> valeurs)
        : _etiquettes(std::move(etiquettes))
        , _valeurs(std::move(valeurs))
    {
    }

    // The value under that label, or nullptr when the result has no such column.
    const ValeurSql *valeur(const QString &etiquette) const
    {
        const auto trouve = _etiquettes->constFind(etiquette);
        return trouve == _etiquettes->cend() ? nullptr : &_valeurs[*trouve];
    }
    const std::vector<ValeurSql> &valeurs() const { return _valeurs; }
    // The same object for every row of one result.
    const Etiquettes &etiquettes() const { return *_etiquettes; }

private:
    std::shared_ptr<const Etiquettes> _etiquettes;
    std::vector<ValeurSql> _valeurs;
};
