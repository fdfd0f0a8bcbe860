#include "data/paie/paie_taux.h"

QString texteTauxMilli(qint64 milli)
{
    // Through the magnitude as unsigned, so that the int64 minimum has one too.
    const quint64 magnitude = milli < 0 ? quint64(0) - quint64(milli) : quint64(milli);
    QString texte = milli < 0 ? QStringLiteral("-") : QString();
    texte += QString::number(magnitude / 1000);
    if (const quint64 reste = magnitude % 1000) {
        QString decimales = QStringLiteral("%1").arg(reste, 3, 10, QLatin1Char('0'));
        while (decimales.endsWith(QLatin1Char('0')))
            decimales.chop(1);
        texte += QLatin1Char('.') + decimales;
    }
    return texte + QStringLiteral(" %");
}
