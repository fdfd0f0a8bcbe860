#pragma once

#include <QDateTime>
#include <QString>

// A time of the synchronisation screens: local day, month, hour and minute, no year.
inline QString heureCourte(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("dd/MM HH:mm"));
}
