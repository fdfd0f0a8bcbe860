/*
 * Works out the average unit cost of a stock when a delivery enters it or is taken back out, in
 * integer arithmetic on 128 bits. Both directions bring the price to the cost's unit through
 * prixDix, weigh it by quantity and divide by the resulting stock, with half the divisor added for
 * rounding. The thousandths of the quantities cancel out in that division.
 */
#include "stocks/cout_moyen.h"

#include <algorithm>
#include <limits>

namespace {

using Large = __int128;

constexpr qint64 echelle = 10000;

std::optional<qint64> entier(Large valeur)
{
    if (valeur > std::numeric_limits<qint64>::max() || valeur < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return static_cast<qint64>(valeur);
}

// The price in the cost's unit.
std::optional<Large> prixDix(qint64 prix)
{
    const Large dix = Large(std::max<qint64>(prix, 0)) * echelle;
    if (!entier(dix))
        return std::nullopt;
    return dix;
}

} // namespace

std::optional<qint64> CoutMoyen::apresEntree(qint64 stock, qint64 cmup, qint64 quantite, qint64 prix)
{
    const qint64 cout = std::max<qint64>(cmup, 0);
    if (Large(stock) + quantite <= 0)
        return cout;
    const auto dix = prixDix(prix);
    if (!dix)
        return std::nullopt;
    // Unsigned: two products of 64-bit values and a half may pass 2^127.
    using Positif = unsigned __int128;
    const Positif avant = Positif(std::max<qint64>(stock, 0));
    const Positif total = avant + Positif(quantite);
    // 2000 in stock at a cost of 50000 and 1000 delivered at 8 give 180000000 over 3000, so 60000.
    const Positif valeur = avant * Positif(cout) + Positif(quantite) * Positif(*dix) + total / 2;
    const Positif resultat = valeur / total;
    if (resultat > Positif(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return static_cast<qint64>(resultat);
}

std::optional<qint64> CoutMoyen::apresRetrait(qint64 stock, qint64 cmup, qint64 quantite, qint64 prix)
{
    const Large reste = std::max<Large>(Large(stock) - quantite, 0);
    if (reste < 1 || stock < 1)
        return 0;
    const auto dix = prixDix(prix);
    if (!dix)
        return std::nullopt;
    // Taking 1000 at 8 back out of 3000 at 60000 leaves 100000000 over 2000, so 50000.
    const Large valeur = Large(stock) * std::max<qint64>(cmup, 0) - Large(quantite) * *dix;
    if (valeur <= 0)
        return 0;
    return entier((valeur + reste / 2) / reste);
}
