/*
 * Adds, subtracts and multiplies int64 values through Qt's overflow-checking helpers, and turns an
 * overflow into an exception that carries the caller's French label. The two divisions instead
 * correct C++'s truncated quotient by at most one, judging by the remainder, whose sign follows
 * the dividend.
 */
#include "data/stocks/stocks_arithmetique.h"

#include "data/donnees_exception.h"

#include <QtNumeric>

namespace {

[[noreturn]] void horsLimites(const QString &quoi)
{
    throw DonneesException(QStringLiteral("hors_limites"),
                           QStringLiteral("Calcul impossible : %1 dépasse les limites des montants et quantités.").arg(quoi));
}

} // namespace

qint64 StocksArithmetique::somme(qint64 a, qint64 b, const QString &quoi)
{
    qint64 r = 0;
    if (qAddOverflow(a, b, &r))
        horsLimites(quoi);
    return r;
}

qint64 StocksArithmetique::difference(qint64 a, qint64 b, const QString &quoi)
{
    qint64 r = 0;
    if (qSubOverflow(a, b, &r))
        horsLimites(quoi);
    return r;
}

qint64 StocksArithmetique::produit(qint64 a, qint64 b, const QString &quoi)
{
    qint64 r = 0;
    if (qMulOverflow(a, b, &r))
        horsLimites(quoi);
    return r;
}

// Twice the remainder stays below 2d, which cannot overflow for any divisor
// up to half the int64 range.
qint64 StocksArithmetique::diviserLoinDeZero(qint64 n, qint64 d)
{
    const qint64 q = n / d;
    const qint64 r = n % d;
    // For 5 / 2, q is 2 and r is 1; 2 * 1 reaches 2, so the result is 3.
    if (r > 0 && 2 * r >= d)
        return q + 1;
    if (r < 0 && -2 * r >= d)
        return q - 1;
    return q;
}

qint64 StocksArithmetique::diviserVersLeHaut(qint64 n, qint64 d)
{
    const qint64 q = n / d;
    const qint64 r = n % d;
    if (r > 0 && 2 * r >= d)
        return q + 1;
    // The strict comparison leaves a negative half on the truncated quotient: -5 / 2 has r = -1,
    // and 2 > 2 is false, so -2 stands.
    if (r < 0 && -2 * r > d)
        return q - 1;
    return q;
}
