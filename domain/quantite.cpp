/*
 * Converts quantities between the server's numbers, the text shown and the text typed, with
 * thousandths as the common form. Reading is left to NombreDecimal, given the scale set here; only
 * the writing is done in place.
 */
#include "domain/quantite.h"

#include "domain/nombre_decimal.h"

namespace {

// Both constants state one scale, 1000 being 10^3, so they change together.
constexpr int decimalesQuantite = 3;
constexpr quint64 milliParUnite = 1000;

} // namespace

qint64 Quantite::depuisServeur(const nlohmann::ordered_json &valeur)
{
    return NombreDecimal::depuisServeur(valeur, {decimalesQuantite});
}

QString Quantite::formater(qint64 milli)
{
    // In integers rather than through a double, which past 2^53 thousandths
    // would write wrong digits.
    const quint64 a = NombreDecimal::valeurAbsolue(milli);
    QString texte = milli < 0 ? QStringLiteral("-") : QString();
    texte += QString::number(a / milliParUnite);
    if (const quint64 reste = a % milliParUnite; reste != 0) {
        // The padding keeps the place of the digits: 1050 leaves 50, padded to "050" and cut to
        // "05", hence "1,05" and not "1,5".
        QString fraction = QString::number(reste).rightJustified(decimalesQuantite, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        texte += QLatin1Char(',') + fraction;
    }
    return texte;
}

std::optional<qint64> Quantite::analyser(QStringView texte)
{
    QString saisie = texte.trimmed().toString();
    saisie.replace(u',', u'.');
    const auto milli = NombreDecimal::depuisSaisie(saisie, decimalesQuantite);
    // Only zero is left to refuse here, as a sign is already turned down above.
    if (!milli || *milli <= 0)
        return std::nullopt;
    return milli;
}
