#pragma once

#include "rh/conges_presences.h"

// An employee's statuses in the order the pages offer them, with their labels.
inline constexpr std::array<std::pair<const char *, const char *>, 3> statutsEmploye{{
    {"actif", "Actif"},
    {"suspendu", "Suspendu"},
    {"parti", "Parti"},
}};
