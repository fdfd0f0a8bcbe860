#pragma once

#include "rapports/calcul_rapport.h"

// Sums of minor units over many rows: SQLite's SUM fails once a total passes
// what 64 bits hold, so each amount is summed in two halves that cannot
// overflow, joined again in 128 bits.
namespace somme_large {

using Large = __int128;

// The two result columns that sum the integer expression under the name.
QString colonnes(const QString &expression, const QString &nom);
// The total those columns give, 0 for a sum over no row.
Large lire(const LigneResultat &ligne, const QString &nom);

// Money in major units as CalculRapport::f gives it, for totals beyond 64
// bits too.
double argent(const CalculRapport &calcul, Large mineur);
// A quantity in thousandths as a real number of units.
double quantite(Large milli);
// The two amounts differ by less than 0.01 major unit.
bool equilibre(const CalculRapport &calcul, Large a, Large b);

} // namespace somme_large
