#pragma once

#include "tools/generateur_tables/declaration.h"

#include <string>
#include <utility>
#include <vector>

// The behaviour checks of every table of the groups, one test case a table,
// each group named by the header its classes are included from.
std::string sourceEssais(const std::vector<std::pair<std::string, GroupeDeclare>> &groupes);
