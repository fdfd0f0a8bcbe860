#pragma once

#include "tools/generateur_tables/declaration.h"

#include <string>
#include <vector>

// The allowed values of a text column, written "valeurs ac|in" on its line.
// Throws std::invalid_argument naming the fault: a column that is not text,
// an empty value, a value that cannot name an enumerator, a value given
// twice, a default outside the list.
std::vector<std::string> lireValeurs(const std::string &liste, const ColonneDeclaree &colonne);

// For each column of the table with allowed values: its enum class, named
// after the row class and the field (UtilisateurLocalStatut), and its
// conversions to and from the stored text.
std::string enumsDeTable(const TableDeclaree &table);
