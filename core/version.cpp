/*
 * Compares dotted version numbers by value, so 1.9 is older than 1.10, which a text comparison
 * would get wrong.
 */
#include "core/version.h"

#include <QStringList>

#include <array>

namespace {

std::array<qint64, 3> nombres(const QString &version)
{
    std::array<qint64, 3> resultat{};
    const QStringList morceaux = version.section(QLatin1Char('+'), 0, 0).split(QLatin1Char('.'));
    for (size_t i = 0; i < resultat.size() && i < size_t(morceaux.size()); ++i) {
        bool ok = false;
        const qint64 n = morceaux[qsizetype(i)].toLongLong(&ok);
        resultat[i] = ok ? n : 0;
    }
    return resultat;
}

} // namespace

bool versionInferieure(const QString &a, const QString &b)
{
    // The first differing number decides: 2, 2.0 and 2.0.0+7 are all equal here, none older than
    // another.
    return nombres(a) < nombres(b);
}
