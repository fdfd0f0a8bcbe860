#include "stocks/dates_stock.h"

#include <QRegularExpression>

std::optional<QDate> jourIso(const QString &texte)
{
    // Qt reads the date at the head of a date-time too, whatever its zone.
    const QDate jour = texte.size() == 10 ? QDate::fromString(texte, Qt::ISODate) : QDate();
    if (jour.isValid())
        return jour;
    if (const auto moment = momentIso(texte))
        return moment->toLocalTime().date();
    return std::nullopt;
}

std::optional<QDateTime> momentIso(const QString &texte)
{
    // Qt keeps three digits of a fraction: the microseconds a server or an
    // older workstation wrote are cut to them.
    static const QRegularExpression fraction(QStringLiteral("(\\.\\d{3})\\d+"));
    QString nettoye = texte.trimmed();
    nettoye.replace(fraction, QStringLiteral("\\1"));
    const QDateTime moment = QDateTime::fromString(nettoye, Qt::ISODateWithMs);
    if (!moment.isValid() || !nettoye.contains(QLatin1Char('T')))
        return std::nullopt;
    return moment;
}

QString momentLocal(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QString jourLocal(const QDateTime &moment)
{
    return moment.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}
