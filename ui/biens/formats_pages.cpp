/*
 * Formats dates and rates for display and reads typed rates back.
 */
#include "ui/biens/formats_pages.h"

#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "ui/commun/formats_biens.h"

#include <cmath>

QString dateFrOuTexte(const QString &texte)
{
    const QString date = FormatFr::dateIso(texte);
    return date.isEmpty() ? texte : date;
}

QString pourcent(qint64 centiemes)
{
    return decimalCourt(centiemes, 2);
}

std::optional<qint64> lirePourcent(const QString &texte)
{
    bool lu = false;
    // A decimal comma is accepted: 8,5 is read as 8.5, hence 850 hundredths.
    const double taux = QString(texte.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&lu);
    if (!lu || !std::isfinite(taux) || taux < 0 || taux > 100)
        return std::nullopt;
    return CalculMonnaie::essayerTauxCentiemes(taux);
}
