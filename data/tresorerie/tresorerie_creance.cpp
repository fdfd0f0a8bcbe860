#include "data/tresorerie/tresorerie_creance.h"

#include "data/donnees_exception.h"

#include <QtNumeric>

namespace {

[[noreturn]] void horsLimites(const CreanceClientLocale &creance)
{
    throw DonneesException::ecritureRefusee(
        QStringLiteral("le montant réglé de la créance %1 dépasse les limites.").arg(creance.uuid()));
}

} // namespace

QString TresorerieCreance::statut(qint64 regleMineur, qint64 montantMineur)
{
    if (regleMineur <= 0)
        return QStringLiteral("credit");
    return regleMineur < montantMineur ? QStringLiteral("partiel") : QStringLiteral("paye");
}

CreancesClientsLocalesCompanion TresorerieCreance::apresPaiement(const CreanceClientLocale &creance,
                                                                 qint64 paiementMineur)
{
    qint64 regle = 0;
    if (qAddOverflow(creance.montantRegleMineur(), paiementMineur, &regle))
        horsLimites(creance);
    return _regle(creance, regle);
}

CreancesClientsLocalesCompanion TresorerieCreance::apresAnnulation(const CreanceClientLocale &creance,
                                                                   qint64 paiementMineur)
{
    qint64 regle = 0;
    if (qSubOverflow(creance.montantRegleMineur(), paiementMineur, &regle))
        horsLimites(creance);
    return _regle(creance, std::max<qint64>(regle, 0));
}

CreancesClientsLocalesCompanion TresorerieCreance::_regle(const CreanceClientLocale &creance, qint64 regleMineur)
{
    CreancesClientsLocalesCompanion valeurs;
    valeurs.montantRegleMineur = regleMineur;
    valeurs.statut = statut(regleMineur, creance.montantMineur());
    return valeurs;
}
