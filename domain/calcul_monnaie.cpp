/*
 * Does signed 64-bit arithmetic that detects a result out of range before computing it, since
 * signed overflow is undefined in C++. The essayer functions hold the checks and return an empty
 * optional on failure; the throwing forms pass that optional through one helper that turns it into
 * an exception. Proportions multiply first, then divide with rounding, and line amounts and
 * percentages are proportions with a fixed divisor. Conversions from double go through a single
 * rounding and range test.
 */
#include "domain/calcul_monnaie.h"

#include "domain/monnaie_exception.h"

#include <cmath>
#include <limits>

namespace {

constexpr qint64 plusGrand = std::numeric_limits<qint64>::max();
constexpr qint64 plusPetit = std::numeric_limits<qint64>::min();

quint64 valeurAbsolue(qint64 v)
{
    // Negating int64 min as signed would overflow; unsigned subtraction wraps modulo 2^64 and
    // gives 2^63.
    return v < 0 ? quint64(0) - quint64(v) : quint64(v);
}

qint64 verifie(const std::optional<qint64> &resultat, const QString &quoi)
{
    if (!resultat)
        throw MonnaieException::calculHorsLimites(quoi);
    return *resultat;
}

} // namespace

std::optional<qint64> CalculMonnaie::essayerSomme(qint64 a, qint64 b)
{
    // The bounds are moved to the other side so the test itself cannot overflow: b is subtracted
    // from the maximum only when positive, from the minimum only when negative.
    if ((b > 0 && a > plusGrand - b) || (b < 0 && a < plusPetit - b))
        return std::nullopt;
    return a + b;
}

std::optional<qint64> CalculMonnaie::essayerDifference(qint64 a, qint64 b)
{
    if ((b < 0 && a > plusGrand + b) || (b > 0 && a < plusPetit + b))
        return std::nullopt;
    return a - b;
}

std::optional<qint64> CalculMonnaie::essayerProduit(qint64 a, qint64 b)
{
    // Besides being the answer, this early return keeps mb from being zero in the division below.
    if (a == 0 || b == 0)
        return qint64(0);
    const bool negatif = (a < 0) != (b < 0);
    // A negative result reaches one further than a positive one: int64 min.
    const quint64 limite = negatif ? quint64(plusGrand) + 1 : quint64(plusGrand);
    const quint64 ma = valeurAbsolue(a);
    const quint64 mb = valeurAbsolue(b);
    // With whole numbers, ma × mb exceeds limite exactly when ma exceeds the truncated quotient
    // limite / mb.
    if (ma > limite / mb)
        return std::nullopt;
    const quint64 m = ma * mb;
    if (!negatif)
        return qint64(m);
    // A magnitude of 2^63 has no positive qint64 to negate, so int64 min is returned directly.
    return m == quint64(plusGrand) + 1 ? plusPetit : -qint64(m);
}

std::optional<qint64> CalculMonnaie::essayerProportion(qint64 valeur, qint64 numerateur, qint64 denominateur)
{
    if (denominateur == 0)
        return std::nullopt;
    auto produit = essayerProduit(valeur, numerateur);
    if (!produit)
        return std::nullopt;
    // The rounding division needs a positive divisor, so the sign moves to the product: 5 × 1 ÷ -2
    // becomes -5 ÷ 2, giving -3. Int64 min has no opposite, hence a refusal whether it is the
    // product or the divisor.
    if (denominateur < 0) {
        produit = essayerDifference(0, *produit);
        if (!produit || denominateur == plusPetit)
            return std::nullopt;
        denominateur = -denominateur;
    }
    return diviserLoinDeZero(*produit, denominateur);
}

qint64 CalculMonnaie::somme(qint64 a, qint64 b, const QString &quoi)
{
    return verifie(essayerSomme(a, b), quoi);
}

qint64 CalculMonnaie::difference(qint64 a, qint64 b, const QString &quoi)
{
    return verifie(essayerDifference(a, b), quoi);
}

qint64 CalculMonnaie::produit(qint64 a, qint64 b, const QString &quoi)
{
    return verifie(essayerProduit(a, b), quoi);
}

qint64 CalculMonnaie::proportion(qint64 valeur, qint64 numerateur, qint64 denominateur, const QString &quoi)
{
    return verifie(essayerProportion(valeur, numerateur, denominateur), quoi);
}

qint64 CalculMonnaie::montantLigne(qint64 quantiteMilli, qint64 prixUnitaireMineur, const QString &quoi)
{
    // 1500 thousandths at 333 give 499500 ÷ 1000 = 499.5, rounded to 500.
    return proportion(quantiteMilli, prixUnitaireMineur, 1000, quoi);
}

std::optional<qint64> CalculMonnaie::essayerArrondi(double x)
{
    const double r = std::round(x);
    // 2^63 is exact in a double, int64 max is not.
    constexpr double limite = 9223372036854775808.0;
    // Written as a negation because each comparison with NaN is false, which sends NaN to the
    // refusal.
    if (!(r >= -limite && r < limite))
        return std::nullopt;
    return qint64(r);
}

std::optional<qint64> CalculMonnaie::essayerTauxCentiemes(double pourcent)
{
    return essayerArrondi(pourcent * 100);
}

qint64 CalculMonnaie::tauxCentiemes(double pourcent, const QString &quoi)
{
    const auto centiemes = essayerTauxCentiemes(pourcent);
    if (!centiemes)
        throw MonnaieException::tauxInvalide(quoi);
    return *centiemes;
}

qint64 CalculMonnaie::pourcentage(qint64 montantMineur, qint64 tauxCentiemes, const QString &quoi)
{
    // The divisor is 100 for the percent times 100 for its hundredths: 1999 at 1800 gives 359.82,
    // rounded to 360.
    return proportion(montantMineur, tauxCentiemes, 10000, quoi);
}

// The remainder is compared with what d leaves of it, never doubled, so any
// positive divisor is safe.
qint64 CalculMonnaie::diviserLoinDeZero(qint64 n, qint64 d)
{
    const qint64 q = n / d;
    const qint64 r = n % d;
    // C++ truncates toward zero and the remainder takes the sign of n. For -5 ÷ 2, q is -2 and r
    // is -1; 1 >= 2 - 1 moves the result to -3.
    if (r > 0 && r >= d - r)
        return q + 1;
    if (r < 0 && -r >= d + r)
        return q - 1;
    return q;
}

qint64 CalculMonnaie::diviserVersLeHaut(qint64 n, qint64 d)
{
    const qint64 q = n / d;
    const qint64 r = n % d;
    if (r > 0 && r >= d - r)
        return q + 1;
    // The strict comparison leaves a negative half at the truncated quotient: -5 ÷ 2 stays at -2,
    // while -8 ÷ 3 has r = -2, and 2 > 1 gives -3.
    if (r < 0 && -r > d + r)
        return q - 1;
    return q;
}
