#pragma once

#include <optional>
#include <string>
#include <vector>

// A table group as its declaration file states it.

enum class Type { texte, entier, booleen, reel, dateHeure };

struct ColonneDeclaree
{
    std::string champ;
    std::string nomSql;
    Type type = Type::texte;
    bool nullable = false;
    std::optional<std::string> defautSql;
    bool autoIncrement = false;
    bool unique = false;
    // The allowed values of a status or type column, in declared order.
    std::vector<std::string> valeurs;

    bool requisInsertion() const { return !nullable && !defautSql && !autoIncrement; }
    std::string contrainte() const;
};

struct IndexDeclare
{
    std::string nom;
    std::vector<std::string> colonnes;
};

struct TableDeclaree
{
    std::string nomSql;
    std::string pluriel;
    std::string ligne;
    std::vector<ColonneDeclaree> colonnes;
    std::string cle;
    std::vector<IndexDeclare> index;
    bool avecCompanion = true;
    bool avecInsert = true;
    bool avecFromJson = true;
    int ligneSource = 0;

    int indiceCle() const;
};

struct GroupeDeclare
{
    std::string fichier;
    std::vector<TableDeclaree> tables;
};

// Reads a declaration file; throws std::runtime_error naming the file and the
// line of the first fault.
GroupeDeclare lireDeclaration(const std::string &chemin, const std::string &nomAffiche);

// The folder a generated header is included from: the declaration's own,
// from the repository root ("data/tables/"), so that its path says where the
// tables are declared.
std::string dossierInclusion(const std::string &nomAffiche);

std::string versSnake(const std::string &champ);
std::string versCamel(const std::string &snake, bool premiereMajuscule);
