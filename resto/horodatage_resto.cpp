/*
 * Writes a moment as local-time text, converting from its own zone first.
 */
#include "resto/horodatage_resto.h"

QString momentIsoLocal(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}
