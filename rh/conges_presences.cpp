/*
 * Looks up labels in the fixed key tables and holds two calendar rules for leave.
 */
#include "rh/conges_presences.h"

#include <algorithm>

namespace {

// The pointer leads into the caller's table, so it lasts as long as that table; null means the key
// is absent.
const std::pair<const char *, const char *> *trouver(LibellesRh libelles, const QString &cle)
{
    const auto trouve =
        std::ranges::find_if(libelles, [&](const auto &entree) { return cle == QLatin1String(entree.first); });
    return trouve == libelles.end() ? nullptr : &*trouve;
}

} // namespace

QString libelleDe(LibellesRh libelles, const QString &cle)
{
    const auto *entree = trouver(libelles, cle);
    return entree ? QString::fromUtf8(entree->second) : cle;
}

qint64 moisAcquis(const std::optional<QDate> &embauche, const QDate &aujourdhui)
{
    const int annee = aujourdhui.year();
    if (embauche && embauche->year() > annee)
        return 0;
    const QDate debut = embauche && embauche->year() == annee ? *embauche : QDate(annee, 1, 1);
    if (aujourdhui < debut)
        return 0;
    // Hired in March with today in June: 6 - 3 + 1 = 4 months.
    return aujourdhui.month() - debut.month() + 1;
}

QDate premierJourOuvrable(const QDate &aujourdhui)
{
    return aujourdhui.dayOfWeek() == Qt::Sunday ? aujourdhui.addDays(1) : aujourdhui;
}
