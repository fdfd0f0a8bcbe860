/*
 * Turns stored leave and attendance statuses into theme colours in two steps: the text is read
 * into an enum value, then a switch picks the colour. Text that can't be read is first replaced by
 * a fallback status, demande for a leave and repos for attendance, so both functions return a
 * colour for any input.
 */
#include "ui/rh/affichage_conges.h"

#include "data/tables/rh_conges.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "socle/theme/orvantis_theme.h"

namespace affichage_conges {

QColor couleurConge(const QString &statut)
{
    switch (lireCongeLocalStatut(statut).value_or(CongeLocalStatut::demande)) {
    case CongeLocalStatut::approuve:
        return QColor::fromRgba(couleurs::vert);
    case CongeLocalStatut::refuse:
        return QColor::fromRgba(couleurs::rouge);
    case CongeLocalStatut::annule:
        return QColor::fromRgba(couleurs::gris);
    case CongeLocalStatut::demande:
        return QColor::fromRgba(couleurs::aTraiter);
    }
    // Reached only by an enum value outside the cases. Without a default label, compilers can warn
    // when a new status has no case.
    return QColor::fromRgba(couleurs::aTraiter);
}

QColor couleurPresence(const QString &statut)
{
    switch (lirePresenceLocaleStatut(statut).value_or(PresenceLocaleStatut::repos)) {
    case PresenceLocaleStatut::present:
        return QColor::fromRgba(couleurs::vert);
    case PresenceLocaleStatut::retard:
        return QColor::fromRgba(couleurs::aTraiter);
    case PresenceLocaleStatut::absent:
        return QColor::fromRgba(couleurs::rouge);
    case PresenceLocaleStatut::conge:
        return QColor::fromRgba(couleurs::enConge);
    case PresenceLocaleStatut::repos:
        return QColor::fromRgba(couleurs::gris);
    }
    return QColor::fromRgba(couleurs::gris);
}

} // namespace affichage_conges
