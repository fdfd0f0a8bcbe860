/*
 * Computes the changes a delivery note and its purchase lines go through, as partial rows that the
 * caller writes; nothing here reaches the database. Payments and their cancellation both pass
 * through avecMontantPaye, which derives the payment status from the new paid amount. Validation
 * and cancellation come in pairs, one row for the note and one for each line, to be applied
 * together.
 */
#include "data/achats/achats_livraisons.h"

#include "data/donnees_exception.h"
#include "domain/calcul_monnaie.h"

#include <algorithm>

namespace {

// Refuses 0 as well as negative values.
void exigerPositif(qint64 valeur, const QString &message)
{
    if (valeur < 1)
        throw DonneesException(QStringLiteral("donnees_invalides"), message);
}

// The paid amount and its status leave in the same row, so that one is not stored without the
// other.
BonsLivraisonLocauxCompanion avecMontantPaye(const BonLivraisonLocal &bon, qint64 montantPayeMineur)
{
    return {.montantPayeMineur = montantPayeMineur,
            .statutPaiement = AchatsLivraisons::statutPaiement(montantPayeMineur, bon.montantTtcMineur())};
}

} // namespace

QString AchatsLivraisons::statutPaiement(qint64 montantPayeMineur, qint64 montantTtcMineur)
{
    // Tested first, so that a note whose amount is 0 counts as unpaid until something is paid. For
    // an amount of 1000, 400 paid gives partiel, 1000 or 1200 gives paye.
    if (montantPayeMineur <= 0)
        return nonPaye;
    return montantPayeMineur < montantTtcMineur ? QString(partiel) : QString(paye);
}

BonsLivraisonLocauxCompanion AchatsLivraisons::paiement(const BonLivraisonLocal &bon, qint64 montantMineur)
{
    exigerPositif(montantMineur, QStringLiteral("Le montant d'un paiement doit être positif."));
    return avecMontantPaye(bon, CalculMonnaie::somme(bon.montantPayeMineur(), montantMineur, QStringLiteral("le montant payé")));
}

BonsLivraisonLocauxCompanion AchatsLivraisons::annulationPaiement(const BonLivraisonLocal &bon, qint64 montantMineur)
{
    // A negative amount would get past the minimum below and raise the paid amount: with 3000
    // paid, -500 would give 3500.
    exigerPositif(montantMineur, QStringLiteral("Le montant d'un paiement annulé doit être positif."));
    // No more is taken back than was paid: cancelling 5000 on 3000 paid removes 3000, leaving 0
    // and non_paye.
    const qint64 annule = std::min(montantMineur, bon.montantPayeMineur());
    const QString quoi = QStringLiteral("le montant payé");
    return avecMontantPaye(bon, CalculMonnaie::difference(bon.montantPayeMineur(), annule, quoi));
}

BonsLivraisonLocauxCompanion AchatsLivraisons::validation(const std::vector<AchatLocal> &lignes,
                                                          const QString &dateValidation)
{
    const QString quoi = QStringLiteral("le montant du bon de livraison");
    qint64 ht = 0;
    qint64 ttc = 0;
    for (const auto &ligne : lignes) {
        ht = CalculMonnaie::somme(ht, ligne.totalHtMineur(), quoi);
        ttc = CalculMonnaie::somme(ttc, ligne.totalTtcMineur(), quoi);
    }
    return {.statut = QString(valide), .montantHtMineur = ht, .montantTtcMineur = ttc, .dateValidation = dateValidation};
}

AchatsLocauxCompanion AchatsLivraisons::validationLigne(const AchatLocal &ligne, bool produitConnu)
{
    return {.quantiteResteMilli = produitConnu ? ligne.quantiteLivreeMilli() : 0,
            .statut = QString(valide)};
}

BonsLivraisonLocauxCompanion AchatsLivraisons::annulation()
{
    return {.statut = QString(annuler)};
}

AchatsLocauxCompanion AchatsLivraisons::annulationLigne()
{
    return {.quantiteResteMilli = 0, .statut = QString(annuler)};
}

AchatsLocauxCompanion AchatsLivraisons::retraitPerime(const AchatLocal &ligne, qint64 quantiteMilli)
{
    exigerPositif(quantiteMilli, QStringLiteral("La quantité retirée doit être positive."));
    // A line without a remaining quantity counts as having none left. From 2500, withdrawing 1000
    // leaves 1500 and withdrawing 4000 leaves 0.
    const qint64 reste = ligne.quantiteResteMilli().value_or(0);
    return {.quantiteResteMilli = reste - std::min(quantiteMilli, reste)};
}
