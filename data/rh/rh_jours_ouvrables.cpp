#include "data/rh/rh_jours_ouvrables.h"

qint64 joursOuvrables(const QDate &premier, const QDate &dernier)
{
    if (!premier.isValid() || !dernier.isValid() || dernier < premier)
        return 0;
    const qint64 jours = premier.daysTo(dernier) + 1;
    // Days from the first day to the first Sunday on or after it.
    const qint64 avantDimanche = (Qt::Sunday - premier.dayOfWeek()) % 7;
    const qint64 dimanches = avantDimanche < jours ? 1 + (jours - 1 - avantDimanche) / 7 : 0;
    return jours - dimanches;
}
