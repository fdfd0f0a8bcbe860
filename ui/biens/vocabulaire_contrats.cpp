#include "ui/biens/vocabulaire_contrats.h"

#include "biens/statuts_biens.h"
#include "domain/calcul_monnaie.h"

namespace vocabulaire_contrats {

QString libelleVente(const QString &statut)
{
    if (statut == statuts_biens::venteEnCours)
        return QStringLiteral("En cours");
    if (statut == statuts_biens::venteSoldee)
        return QStringLiteral("Soldé");
    if (statut == statuts_biens::venteAnnulee)
        return QStringLiteral("Annulée");
    return statut;
}

QColor couleurVente(const QString &statut)
{
    if (statut == statuts_biens::venteSoldee)
        return QColor::fromRgba(vert);
    if (statut == statuts_biens::venteAnnulee)
        return QColor::fromRgba(rouge);
    return QColor::fromRgba(orange);
}

QString libelleLocation(const QString &statut)
{
    return statut == statuts_biens::locationEnCours ? QStringLiteral("En cours") : QStringLiteral("Résiliée");
}

QColor couleurLocation(const QString &statut)
{
    return QColor::fromRgba(statut == statuts_biens::locationEnCours ? bleu : gris);
}

QString libelleReservation(const QString &statut)
{
    if (statut == statuts_biens::reservationEnAttente)
        return QStringLiteral("En attente de validation");
    if (statut == statuts_biens::reservationValidee)
        return QStringLiteral("Validée");
    if (statut == statuts_biens::reservationAnnulee)
        return QStringLiteral("Annulée");
    return statut;
}

QColor couleurReservation(const QString &statut)
{
    if (statut == statuts_biens::reservationValidee)
        return QColor::fromRgba(vert);
    if (statut == statuts_biens::reservationAnnulee)
        return QColor::fromRgba(gris);
    return QColor::fromRgba(orange);
}

qint64 reste(qint64 montant, qint64 paye)
{
    return CalculMonnaie::difference(montant, paye, QStringLiteral("le reste à payer"));
}

AffichageEcheance affichageEcheance(const EcheanceLoyerLocale &echeance, const QString &aujourdhui,
                                    const Monnaie &monnaie)
{
    if (echeance.statut() == statuts_biens::echeancePayee)
        return {icones::Forme::succes, QColor::fromRgba(vert), QStringLiteral("Payé")};
    const QString detail =
        echeance.montantPayeMineur() < 1
            ? QStringLiteral("À payer")
            : QStringLiteral("Reste ")
                  + monnaie.formater(reste(echeance.montantMineur(), echeance.montantPayeMineur()));
    if (echeance.dateEcheance() < aujourdhui)
        return {icones::Forme::erreur, QColor::fromRgba(couleurs::retard), detail};
    return {icones::Forme::horloge, QColor::fromRgba(gris), detail};
}

} // namespace vocabulaire_contrats
