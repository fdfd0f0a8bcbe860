#pragma once

#include "tools/generateur_tables/declaration.h"

#include <string>
#include <vector>

// The company database's entities in creation order, and the declaration
// files whose tables they are.
struct SchemaDeclare
{
    struct Entite
    {
        bool estIndex = false;
        std::string nom;
    };

    std::string fichier;
    std::vector<Entite> entites;
};

SchemaDeclare lireSchema(const std::string &chemin, const std::string &nomAffiche);

// The generated base of the database class: one table object per table, the
// index getters and the ordered entity list. Every table of the groups must
// be listed, and every listed entity declared.
std::string enteteSchema(const SchemaDeclare &schema, const std::vector<std::pair<std::string, GroupeDeclare>> &groupes);
std::string sourceSchema(const SchemaDeclare &schema, const std::vector<std::pair<std::string, GroupeDeclare>> &groupes);
