/*
 * Converts a pay month between a date, its "YYYY-MM" text and its French label, and refuses a
 * malformed one.
 */
#include "rh/periodes_paie.h"

#include "rh/refus_rh.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const char16_t *const mois[] = {u"janvier", u"février", u"mars",      u"avril",   u"mai",      u"juin",
                                u"juillet", u"août",    u"septembre", u"octobre", u"novembre", u"décembre"};

} // namespace

QString periodeDe(const QDate &jour)
{
    return QStringLiteral("%1-%2").arg(jour.year(), 4, 10, QLatin1Char('0')).arg(jour.month(), 2, 10, QLatin1Char('0'));
}

QString libellePeriode(const QString &periode)
{
    const QStringList morceaux = periode.split(QLatin1Char('-'));
    if (morceaux.size() != 2)
        return periode;
    // toInt gives 0 for a text that is no number, so "2025-xx" fails the range test below and
    // comes back unchanged.
    const int numero = morceaux[1].toInt();
    if (numero < 1 || numero > 12)
        return periode;
    // The table starts at index 0: "2025-03" takes mois[2] and gives "mars 2025".
    return QString::fromUtf16(mois[numero - 1]) + QLatin1Char(' ') + morceaux[0];
}

void exigerPeriode(const QString &periode)
{
    // Static, so the pattern is built once and then reused.
    static const QRegularExpression motif(QStringLiteral("^[0-9]{4}-(0[1-9]|1[0-2])$"));
    if (!motif.match(periode).hasMatch())
        throw refusRh(RefusRh::periodeInvalide);
}
