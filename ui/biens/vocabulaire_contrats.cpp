/*
 * Maps the statuses of sales, leases and reservations to labels and colours, and works out how a
 * rent instalment is shown. Statuses are compared as text with the table enumerations, so an
 * unexpected value still gets a label and a colour. The sale page and affichageEcheance share
 * reste for the amount left to pay.
 */
#include "ui/biens/vocabulaire_contrats.h"

#include "data/tables/biens_reservations.h"
#include "data/tables/biens_ventes.h"
#include "domain/calcul_monnaie.h"

namespace vocabulaire_contrats {

QString libelleVente(const QString &statut)
{
    if (statut == texteDe(VenteBienLocaleStatut::en_cours))
        return QStringLiteral("En cours");
    if (statut == texteDe(VenteBienLocaleStatut::solde))
        return QStringLiteral("Soldé");
    if (statut == texteDe(VenteBienLocaleStatut::annulee))
        return QStringLiteral("Annulée");
    return statut;
}

// Orange covers a sale in progress as well as an unknown status; the label tells them apart.
QColor couleurVente(const QString &statut)
{
    if (statut == texteDe(VenteBienLocaleStatut::solde))
        return QColor::fromRgba(vert);
    if (statut == texteDe(VenteBienLocaleStatut::annulee))
        return QColor::fromRgba(rouge);
    return QColor::fromRgba(orange);
}

QString libelleLocation(const QString &statut)
{
    return statut == texteDe(LocationBienLocaleStatut::en_cours) ? QStringLiteral("En cours")
                                                                  : QStringLiteral("Résiliée");
}

QColor couleurLocation(const QString &statut)
{
    return QColor::fromRgba(statut == texteDe(LocationBienLocaleStatut::en_cours) ? bleu : gris);
}

QString libelleReservation(const QString &statut)
{
    if (statut == texteDe(ReservationBienLocaleStatut::en_attente))
        return QStringLiteral("En attente de validation");
    if (statut == texteDe(ReservationBienLocaleStatut::validee))
        return QStringLiteral("Validée");
    if (statut == texteDe(ReservationBienLocaleStatut::annulee))
        return QStringLiteral("Annulée");
    return statut;
}

// A cancelled reservation is grey, unlike a cancelled sale, which is red.
QColor couleurReservation(const QString &statut)
{
    if (statut == texteDe(ReservationBienLocaleStatut::validee))
        return QColor::fromRgba(vert);
    if (statut == texteDe(ReservationBienLocaleStatut::annulee))
        return QColor::fromRgba(gris);
    return QColor::fromRgba(orange);
}

qint64 reste(qint64 montant, qint64 paye)
{
    return CalculMonnaie::difference(montant, paye, QStringLiteral("le reste à payer"));
}

// Payment is tested before the date, so a paid instalment is never shown as late.
AffichageEcheance affichageEcheance(const EcheanceLoyerLocale &echeance, const QString &aujourdhui,
                                    const Monnaie &monnaie)
{
    if (echeance.statut() == texteDe(EcheanceLoyerLocaleStatut::paye))
        return {icones::Forme::succes, QColor::fromRgba(vert), QStringLiteral("Payé")};
    // With nothing paid the text only says it is due; otherwise it gives the remainder, so 50000
    // with 20000 paid shows 30000 in the currency's format.
    const QString detail =
        echeance.montantPayeMineur() < 1
            ? QStringLiteral("À payer")
            : QStringLiteral("Reste ")
                  + monnaie.formater(reste(echeance.montantMineur(), echeance.montantPayeMineur()));
    // Text comparison orders dates correctly because year, month and day come in that order with
    // fixed widths: day 09 sorts before day 10. An instalment due today is not yet late.
    if (echeance.dateEcheance() < aujourdhui)
        return {icones::Forme::erreur, QColor::fromRgba(couleurs::retard), detail};
    return {icones::Forme::horloge, QColor::fromRgba(gris), detail};
}

} // namespace vocabulaire_contrats
