/*
 * Works on the absolute value and puts the sign back last, so -50 at 2 decimals gives "-0.5".
 */
#include "ui/commun/formats_biens.h"

#include "domain/nombre_decimal.h"


QString decimalCourt(qint64 valeur, int decimales)
{
    const quint64 absolu = NombreDecimal::valeurAbsolue(valeur);
    const quint64 facteur = quint64(NombreDecimal::puissanceDeDix(decimales));
    QString texte = QString::number(absolu / facteur);
    // Zero-padded to the full width: 805 at 2 decimals leaves 5, which must read "05" to give
    // "8.05".
    QString fraction = QStringLiteral("%1").arg(absolu % facteur, decimales, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        texte += QLatin1Char('.') + fraction;
    return valeur < 0 ? QLatin1Char('-') + texte : texte;
}
