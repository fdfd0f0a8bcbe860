#pragma once

#include <QDateTime>
#include <QString>

// The local time as the state keys hold it: ISO-8601 with milliseconds, no zone.
inline QString horodatageLocal(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}
