#include "rapports/somme_large.h"

#include "domain/nombre_decimal.h"

#include <limits>

namespace somme_large {

namespace {

// |amount / 2^32| < 2^31 and |amount % 2^32| < 2^32: a half sum overflows
// only past 2^32 rows.
constexpr qint64 moitie = qint64(1) << 32;


Large absolu(Large v)
{
    return v < 0 ? -v : v;
}

} // namespace

QString colonnes(const QString &expression, const QString &nom)
{
    return QStringLiteral("COALESCE(SUM((%1) / %3), 0) AS %2_haut, COALESCE(SUM((%1) % %3), 0) AS %2_bas")
        .arg(expression, nom)
        .arg(moitie);
}

Large lire(const LigneResultat &ligne, const QString &nom)
{
    return Large(CalculRapport::_int(ligne, nom + QStringLiteral("_haut"))) * moitie
        + CalculRapport::_int(ligne, nom + QStringLiteral("_bas"));
}

double argent(const CalculRapport &calcul, Large mineur)
{
    if (mineur >= std::numeric_limits<qint64>::min() && mineur <= std::numeric_limits<qint64>::max())
        return calcul.f(qint64(mineur));
    // Whole units and the rest: at this size the cents no real holds anyway.
    const Large unite = Large(NombreDecimal::puissanceDeDix(calcul.decimales()));
    return double(mineur / unite) + calcul.f(qint64(mineur % unite));
}

double quantite(Large milli)
{
    return double(milli) / 1000.0;
}

bool equilibre(const CalculRapport &calcul, Large a, Large b)
{
    // |a − b| ÷ 10^d < 0.01, in integers: 100 × |a − b| < 10^d.
    return absolu(a - b) * 100 < Large(NombreDecimal::puissanceDeDix(calcul.decimales()));
}

} // namespace somme_large
