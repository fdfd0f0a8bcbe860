#pragma once

#include "tools/generateur_tables/declaration.h"

#include <string>

// The generated header and source of one table group. Their text depends on
// the declaration alone, so a rebuild gives the same files.
std::string enteteGenere(const GroupeDeclare &groupe);
std::string sourceGeneree(const GroupeDeclare &groupe, const std::string &entete);
