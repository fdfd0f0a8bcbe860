#pragma once

#include "data/expression_sql.h"
#include "data/valeur_sql.h"

#include <variant>
#include <vector>

using ValeurEcrite = std::variant<ValeurSql, ExpressionSql>;

// The values a write stores, by SQL column name, in column order. Each entry
// also keeps the column's position in its table, so the query layer needs no
// lookup by name.
class Colonnes
{
public:
    struct Entree
    {
        int indice;
        QString nom;
        ValeurEcrite valeur;
    };

    Colonnes() = default;
    explicit Colonnes(size_t capacite) { _entrees.reserve(capacite); }

    void ajouter(int indice, QString nom, ValeurEcrite valeur)
    {
        _entrees.push_back({indice, std::move(nom), std::move(valeur)});
    }

    const std::vector<Entree> &entrees() const { return _entrees; }
    // The entries, for a writer that takes their values away.
    std::vector<Entree> &&prendreEntrees() && { return std::move(_entrees); }
    bool estVide() const { return _entrees.empty(); }
    const ValeurEcrite *valeur(const QString &nom) const;
    bool contient(const QString &nom) const { return valeur(nom) != nullptr; }

private:
    std::vector<Entree> _entrees;
};
