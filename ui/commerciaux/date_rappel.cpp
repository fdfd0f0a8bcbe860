/*
 * Reads a stored instant and moves it to local time before taking the day: 23:30 UTC falls on the
 * next day at UTC+1.
 */
#include "ui/commerciaux/date_rappel.h"

#include <QDateTime>

QString dateRappel(const QString &envoyeLe)
{
    const QDateTime instant = QDateTime::fromString(envoyeLe, Qt::ISODateWithMs);
    if (!instant.isValid())
        return {};
    return instant.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}
