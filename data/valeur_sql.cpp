/*
 * Renders a stored value as text, one overload per storage type, so a new alternative in ValeurSql
 * will not compile until it is handled here.
 */
#include "data/valeur_sql.h"

#include <QLocale>

QString texteDiagnostic(const ValeurSql &valeur)
{
    struct Visiteur
    {
        QString operator()(std::monostate) const { return QStringLiteral("null"); }
        QString operator()(qint64 v) const { return QString::number(v); }
        // Uses the fewest digits that read back as the same double.
        QString operator()(double v) const { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
        QString operator()(const QString &v) const { return v; }
        QString operator()(const TexteUtf8 &v) const { return QString::fromUtf8(v.octets); }
    };
    return std::visit(Visiteur{}, valeur);
}
