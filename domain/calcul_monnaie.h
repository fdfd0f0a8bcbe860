#pragma once

#include <QString>

#include <optional>

// The integer arithmetic of amounts (minor units), quantities (thousandths)
// and rates (hundredths of a percent, 1800 for 18 %). A result that no signed
// 64-bit integer holds is refused, never wrapped: the essayer… forms give
// none, the others throw MonnaieException "hors_limites", the quoi naming the
// value in its French message. Divisions round halves away from zero unless
// their name says otherwise.
class CalculMonnaie
{
public:
    CalculMonnaie() = delete;

    static std::optional<qint64> essayerSomme(qint64 a, qint64 b);
    static std::optional<qint64> essayerDifference(qint64 a, qint64 b);
    static std::optional<qint64> essayerProduit(qint64 a, qint64 b);
    // valeur × numerateur ÷ denominateur; the product itself must fit, and a
    // zero denominator gives none.
    static std::optional<qint64> essayerProportion(qint64 valeur, qint64 numerateur, qint64 denominateur);

    static qint64 somme(qint64 a, qint64 b, const QString &quoi);
    static qint64 difference(qint64 a, qint64 b, const QString &quoi);
    static qint64 produit(qint64 a, qint64 b, const QString &quoi);
    static qint64 proportion(qint64 valeur, qint64 numerateur, qint64 denominateur, const QString &quoi);

    // A quantity in thousandths times a unit price, in minor units.
    static qint64 montantLigne(qint64 quantiteMilli, qint64 prixUnitaireMineur, const QString &quoi);
    // The share of an amount at a rate in hundredths of a percent.
    static qint64 pourcentage(qint64 montantMineur, qint64 tauxCentiemes, const QString &quoi);

    // x rounded to the nearest integer, halves away from zero; none for NaN,
    // the infinities and beyond int64.
    static std::optional<qint64> essayerArrondi(double x);
    // A rate in percent (18.5) as hundredths of a percent (1850): the product
    // in doubles rounded like essayerArrondi, the rule the server's rates are
    // read by (1.005 gives 100). NaN, the infinities and beyond int64 give
    // none; the other form throws "taux_invalide".
    static std::optional<qint64> essayerTauxCentiemes(double pourcent);
    static qint64 tauxCentiemes(double pourcent, const QString &quoi);

    // n ÷ d for d > 0: halves away from zero (2.5 → 3, −2.5 → −3).
    static qint64 diviserLoinDeZero(qint64 n, qint64 d);
    // n ÷ d for d > 0: halves up (2.5 → 3, −2.5 → −2).
    static qint64 diviserVersLeHaut(qint64 n, qint64 d);
};
