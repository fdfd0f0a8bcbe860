/*
 * Binds each described column to aliasedName(), which can be called here because alias and
 * description are already set.
 */
#include "data/table.h"

Table::Table(BaseDeDonnees &base, const DescriptionTable &description, std::optional<QString> alias)
    : _base(&base)
    , _description(&description)
    , _alias(std::move(alias))
{
    _colonnes.reserve(description.colonnes.size());
    for (const auto &colonne : description.colonnes)
        _colonnes.emplace_back(colonne, aliasedName());
}
