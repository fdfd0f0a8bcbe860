#pragma once

#include "data/colonne.h"
#include "data/description_table.h"

#include <optional>
#include <vector>

class BaseDeDonnees;

// What every generated table class shares: its description, the database it
// belongs to, an optional alias and its column objects.
class Table
{
public:
    Table(BaseDeDonnees &base, const DescriptionTable &description, std::optional<QString> alias);

    BaseDeDonnees &baseDeDonnees() const { return *_base; }
    const DescriptionTable &descriptionTable() const { return *_description; }
    const QString &nomSql() const { return _description->nomSql; }
    // The alias when there is one, else the SQL table name.
    const QString &aliasedName() const { return _alias ? *_alias : _description->nomSql; }
    const std::vector<Colonne> &colonnes() const { return _colonnes; }
    const Colonne &colonne(int indice) const { return _colonnes[size_t(indice)]; }
    std::vector<Colonne> primaryKey() const { return {colonne(_description->indiceCle)}; }

    template<class Inserable>
    ResultatVerification validateIntegrity(const Inserable &valeurs, bool isInserting = false) const
    {
        return verifierIntegrite(*_description, valeurs.toColumns(), isInserting);
    }

private:
    BaseDeDonnees *_base;
    const DescriptionTable *_description;
    std::optional<QString> _alias;
    std::vector<Colonne> _colonnes;
};
