#include "core/taille_max_reponse.h"

#include <QStringList>

#include <algorithm>

namespace {

// The replies of sign-in, account and version requests hold a few hundred
// bytes to a few kilobytes.
constexpr qint64 reponseCourte = qint64(1) << 20;
// A page of 500 pulled changes, the management snapshot, the reference lists
// with the company's logo, a page of history or a report: a few megabytes at
// most for a large company.
constexpr qint64 reponseDonnees = qint64(64) << 20;

bool estCourte(const QString &chemin)
{
    static const QStringList exacts = {QStringLiteral("/ping"), QStringLiteral("/mobile/version"),
                                       QStringLiteral("/inscription")};
    static const QStringList prefixes = {QStringLiteral("/auth/"), QStringLiteral("/compte/"),
                                         QStringLiteral("/inscription/")};
    return exacts.contains(chemin)
        || std::any_of(prefixes.cbegin(), prefixes.cend(), [&chemin](const QString &p) { return chemin.startsWith(p); });
}

} // namespace

qint64 tailleMaxReponse(const QString &chemin)
{
    return estCourte(chemin) ? reponseCourte : reponseDonnees;
}
