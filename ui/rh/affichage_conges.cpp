#include "ui/rh/affichage_conges.h"

#include "data/tresorerie/tresorerie_date_texte.h"
#include "src/theme/orvantis_theme.h"

namespace affichage_conges {

namespace {

// A day on leave, which no other screen shows.
constexpr QRgb bleuConge = 0xFF1E88E5;

} // namespace

QColor couleurConge(const QString &statut)
{
    if (statut == QLatin1String("approuve"))
        return QColor::fromRgba(couleurs::vert);
    if (statut == QLatin1String("refuse"))
        return QColor::fromRgba(couleurs::rouge);
    if (statut == QLatin1String("annule"))
        return QColor::fromRgba(couleurs::gris);
    return QColor::fromRgba(couleurs::aTraiter);
}

QColor couleurPresence(const QString &statut)
{
    if (statut == QLatin1String("present"))
        return QColor::fromRgba(couleurs::vert);
    if (statut == QLatin1String("retard"))
        return QColor::fromRgba(couleurs::aTraiter);
    if (statut == QLatin1String("absent"))
        return QColor::fromRgba(couleurs::rouge);
    if (statut == QLatin1String("conge"))
        return QColor::fromRgba(bleuConge);
    return QColor::fromRgba(couleurs::gris);
}

QString dateFr(const QString &jour)
{
    const auto lu = lireJour(jour);
    return lu ? lu->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace affichage_conges
