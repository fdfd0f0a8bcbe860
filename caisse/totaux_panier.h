#pragma once

#include <QtGlobal>

#include <ostream>

// What a computed basket comes to: the amount to pay after every discount and
// reduction, the VAT it includes, and the quantity of its lines (free ones
// included). Minor units of the base currency, thousandths of units.
struct TotauxPanier
{
    qint64 totalTtcMineur = 0;
    qint64 tvaMineur = 0;
    qint64 quantiteMilli = 0;

    bool operator==(const TotauxPanier &) const = default;
};

inline void PrintTo(const TotauxPanier &totaux, std::ostream *flux)
{
    *flux << "TotauxPanier(ttc=" << totaux.totalTtcMineur << ", tva=" << totaux.tvaMineur
          << ", q=" << totaux.quantiteMilli << ')';
}
