#include "ui/biens/vocabulaire_contrats.h"

#include "domain/calcul_monnaie.h"

namespace vocabulaire_contrats {

QString libelleVente(const QString &statut)
{
    if (statut == QLatin1String("en_cours"))
        return QStringLiteral("En cours");
    if (statut == QLatin1String("solde"))
        return QStringLiteral("Soldé");
    if (statut == QLatin1String("annulee"))
        return QStringLiteral("Annulée");
    return statut;
}

QColor couleurVente(const QString &statut)
{
    if (statut == QLatin1String("solde"))
        return QColor::fromRgba(vert);
    if (statut == QLatin1String("annulee"))
        return QColor::fromRgba(rouge);
    return QColor::fromRgba(orange);
}

QString libelleLocation(const QString &statut)
{
    return statut == QLatin1String("en_cours") ? QStringLiteral("En cours") : QStringLiteral("Résiliée");
}

QColor couleurLocation(const QString &statut)
{
    return QColor::fromRgba(statut == QLatin1String("en_cours") ? bleu : gris);
}

QString libelleReservation(const QString &statut)
{
    if (statut == QLatin1String("en_attente"))
        return QStringLiteral("En attente de validation");
    if (statut == QLatin1String("validee"))
        return QStringLiteral("Validée");
    if (statut == QLatin1String("annulee"))
        return QStringLiteral("Annulée");
    return statut;
}

QColor couleurReservation(const QString &statut)
{
    if (statut == QLatin1String("validee"))
        return QColor::fromRgba(vert);
    if (statut == QLatin1String("annulee"))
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
    if (echeance.statut() == QLatin1String("paye"))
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
