#pragma once

#include "data/tables/biens_locations.h"
#include "domain/monnaie.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"

#include <QColor>
#include <QString>

// How the sale and lease pages show a sale's status, a lease's status and
// an instalment.
namespace vocabulaire_contrats {

inline constexpr QRgb orange = couleurs::aTraiter;
inline constexpr QRgb vert = couleurs::vert;
inline constexpr QRgb rouge = couleurs::rouge;
inline constexpr QRgb bleu = couleurs::etat::bleu;
inline constexpr QRgb gris = couleurs::gris;

// An unknown sale status shows its key in orange.
QString libelleVente(const QString &statut);
QColor couleurVente(const QString &statut);

// Every lease status other than "en_cours" reads as terminated.
QString libelleLocation(const QString &statut);
QColor couleurLocation(const QString &statut);

// An unknown reservation status shows its key in orange.
QString libelleReservation(const QString &statut);
QColor couleurReservation(const QString &statut);

// What is left to pay of an amount, in minor units.
qint64 reste(qint64 montant, qint64 paye);

struct AffichageEcheance
{
    icones::Forme forme;
    QColor couleur;
    QString detail;
};
// aujourdhui as YYYY-MM-DD: an unpaid instalment due before it is late.
AffichageEcheance affichageEcheance(const EcheanceLoyerLocale &echeance, const QString &aujourdhui,
                                    const Monnaie &monnaie);

} // namespace vocabulaire_contrats
