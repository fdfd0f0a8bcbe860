#pragma once

#include <array>
#include <utility>

// The adjustment types in the order the pages offer them; the first two add
// to the pay, the last two take from it.
inline constexpr std::array<std::pair<const char *, const char *>, 4> typesAjustement{{
    {"prime", "Prime"},
    {"avantage", "Avantage en nature"},
    {"retenue", "Retenue"},
    {"avance", "Avance sur salaire"},
}};

// A payslip's statuses with their labels; the server may send others.
inline constexpr std::array<std::pair<const char *, const char *>, 3> statutsBulletin{{
    {"brouillon", "Brouillon"},
    {"valide", "Validé"},
    {"paye", "Payé"},
}};
