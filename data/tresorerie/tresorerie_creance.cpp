/*
 * Works out a receivable's new settled amount after a payment or its cancellation. Both paths
 * compute through CalculMonnaie, pass the optional result to verifie, which throws when it is
 * empty, and end in _regle, which derives the status from the new amount so that the two columns
 * agree.
 */
#include "data/tresorerie/tresorerie_creance.h"

#include "data/donnees_exception.h"
#include "domain/calcul_monnaie.h"

namespace {

qint64 verifie(const std::optional<qint64> &regle, const CreanceClientLocale &creance)
{
    if (!regle)
        throw DonneesException::ecritureRefusee(
            QStringLiteral("le montant réglé de la créance %1 dépasse les limites.").arg(creance.uuid()));
    return *regle;
}

} // namespace

QString TresorerieCreance::statut(qint64 regleMineur, qint64 montantMineur)
{
    // This test comes first, so a receivable of 0 with nothing settled is credit, not paye. For an
    // amount of 1000, 400 settled gives partiel and 1000 or more gives paye.
    if (regleMineur <= 0)
        return texteDe(CreanceClientLocaleStatut::credit);
    return texteDe(regleMineur < montantMineur ? CreanceClientLocaleStatut::partiel : CreanceClientLocaleStatut::paye);
}

CreancesClientsLocalesCompanion TresorerieCreance::apresPaiement(const CreanceClientLocale &creance,
                                                                 qint64 paiementMineur)
{
    return _regle(creance, verifie(CalculMonnaie::essayerSomme(creance.montantRegleMineur(), paiementMineur), creance));
}

CreancesClientsLocalesCompanion TresorerieCreance::apresAnnulation(const CreanceClientLocale &creance,
                                                                   qint64 paiementMineur)
{
    const qint64 regle
        = verifie(CalculMonnaie::essayerDifference(creance.montantRegleMineur(), paiementMineur), creance);
    // Cancelling 500 when 300 is settled gives -200, kept as 0, so the status returns to credit.
    return _regle(creance, std::max<qint64>(regle, 0));
}

CreancesClientsLocalesCompanion TresorerieCreance::_regle(const CreanceClientLocale &creance, qint64 regleMineur)
{
    CreancesClientsLocalesCompanion valeurs;
    valeurs.montantRegleMineur = regleMineur;
    valeurs.statut = statut(regleMineur, creance.montantMineur());
    return valeurs;
}
