/*
 * Turns scaled integers and stored ISO dates into the text shown on the property pages.
 */
#include "ui/biens/formats_biens.h"

#include "domain/nombre_decimal.h"

#include <QDateTime>

QString decimalCourt(qint64 valeur, int decimales)
{
    const quint64 absolu = NombreDecimal::valeurAbsolue(valeur);
    const quint64 facteur = quint64(NombreDecimal::puissanceDeDix(decimales));
    QString texte = QString::number(absolu / facteur);
    // The remainder is padded to the full number of decimals, or 8505 at 2 decimals would read
    // 85.5 instead of 85.05. At 0 decimals it is a lone 0, which the loop below strips, so no
    // point is added.
    QString fraction = QStringLiteral("%1").arg(absolu % facteur, decimales, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        texte += QLatin1Char('.') + fraction;
    return valeur < 0 ? QLatin1Char('-') + texte : texte;
}

QString centiemesDecimaux(qint64 centiemes)
{
    const QString nombre = decimalCourt(centiemes, 2);
    return nombre.contains(QLatin1Char('.')) ? nombre : nombre + QStringLiteral(".0");
}

QString dateValideFr(const std::optional<QString> &texte)
{
    if (!texte)
        return {};
    QDate jour = QDate::fromString(*texte, Qt::ISODate);
    // Tried when the text did not read as a date; the day stays as written, with no shift to local
    // time.
    if (!jour.isValid())
        jour = QDateTime::fromString(*texte, Qt::ISODate).date();
    return jour.isValid() ? QStringLiteral("%1/%2/%3")
                                .arg(jour.day(), 2, 10, QLatin1Char('0'))
                                .arg(jour.month(), 2, 10, QLatin1Char('0'))
                                .arg(jour.year())
                          : QString();
}
