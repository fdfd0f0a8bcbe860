#pragma once

#include <QString>

// The integer arithmetic of amounts and quantities in the stock and
// restaurant tables: every overflow is refused ("hors_limites") rather than
// wrapped, and each division is named after its rounding.
class StocksArithmetique
{
public:
    StocksArithmetique() = delete;

    // The quoi names the value in the French message of a refusal.
    static qint64 somme(qint64 a, qint64 b, const QString &quoi);
    static qint64 difference(qint64 a, qint64 b, const QString &quoi);
    static qint64 produit(qint64 a, qint64 b, const QString &quoi);

    // n ÷ d for d > 0: halves away from zero (2.5 → 3, −2.5 → −3).
    static qint64 diviserLoinDeZero(qint64 n, qint64 d);
    // n ÷ d for d > 0: halves up (2.5 → 3, −2.5 → −2).
    static qint64 diviserVersLeHaut(qint64 n, qint64 d);
};
