#pragma once

#include "data/colonnes.h"
#include "data/type_colonne.h"

#include <QString>

#include <optional>
#include <vector>

// What a table declaration states about one column.
struct DescriptionColonne
{
    QString nomSql;
    QString champ;
    TypeColonne type = TypeColonne::texte;
    bool nullable = false;
    // The default as an SQL literal ('valide', 0, 1.0), when there is one.
    std::optional<QString> defaut;
    // Extra SQL after the default: the boolean CHECK, "PRIMARY KEY AUTOINCREMENT" or "UNIQUE".
    QString contrainte;
    bool autoIncrement = false;

    bool requisInsertion() const { return !nullable && !defaut && !autoIncrement; }
    // "nom" TYPE NOT NULL DEFAULT … CONTRAINTE
    QString definitionSql() const;
};

struct DescriptionIndex
{
    QString nom;
    QString table;
    std::vector<QString> colonnes;

    QString getter() const;
    QString creationSql() const;
};

// A declared table: its SQL name, its ordered columns and its one-column key.
struct DescriptionTable
{
    QString nomSql;
    std::vector<DescriptionColonne> colonnes;
    int indiceCle = 0;

    const DescriptionColonne &cle() const { return colonnes[indiceCle]; }
    bool aAutoIncrement() const;
    // The CREATE TABLE text under the given name (another name serves a
    // migration that rebuilds the table through a copy).
    QString creationSql(const QString &nomTable) const;
    QString creationSql() const { return creationSql(nomSql); }
    QString ajoutColonneSql(int indice) const;
};

// A refused value of a write, under the column's field name.
struct RefusIntegrite
{
    enum class Raison { valeurManquante, nullDansNonNul };
    QString champ;
    Raison raison;
};

struct ResultatVerification
{
    std::vector<RefusIntegrite> refus;

    bool estValide() const { return refus.empty(); }
    // One line per refused field, in column order.
    QString texte() const;
};

ResultatVerification verifierIntegrite(const DescriptionTable &table, const Colonnes &valeurs, bool isInserting);

QString guillemetsSql(const QString &identifiant);
QString litteralTexteSql(const QString &texte);
