#pragma once

#include "socle/theme/orvantis_theme.h"

// The two series of the decision dashboard's chart, and its legend.
namespace couleurs::graphique {
inline constexpr QRgb ventes = marine, depenses = 0xFFE08A00;
}
