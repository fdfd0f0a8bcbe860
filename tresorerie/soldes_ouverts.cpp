/*
 * Keeps the records that still have something due and gathers them by customer or supplier. Both
 * public functions hand their rows to one template, with a way to read the third party's uuid, and
 * the resteDu overload for the row type gives the remainder. Group totals and the grand total grow
 * in the same pass, before the groups are sorted.
 */
#include "tresorerie/soldes_ouverts.h"

#include "domain/calcul_monnaie.h"

#include <QHash>

#include <algorithm>

namespace {

const QString quoi = QStringLiteral("le reste à payer");

template<class L, class Tiers>
SoldesOuverts<L> grouper(const std::vector<L> &lignes, Tiers tiers)
{
    SoldesOuverts<L> soldes;
    // Holds indexes rather than pointers, because push_back may move the groups in memory.
    QHash<QString, size_t> places;
    for (const L &ligne : lignes) {
        const qint64 reste = resteDu(ligne);
        // Overpaid records are left out too: 100 due and 120 settled gives -20, which must not
        // lower what the others owe.
        if (reste <= 0)
            continue;
        const QString uuid = tiers(ligne);
        auto place = places.constFind(uuid);
        if (place == places.cend()) {
            place = places.insert(uuid, soldes.groupes.size());
            soldes.groupes.push_back({.tiersUuid = uuid, .lignes = {}, .resteMineur = 0});
        }
        GroupeOuvert<L> &groupe = soldes.groupes[*place];
        groupe.lignes.push_back(ligne);
        groupe.resteMineur = CalculMonnaie::somme(groupe.resteMineur, reste, quoi);
        soldes.totalMineur = CalculMonnaie::somme(soldes.totalMineur, reste, quoi);
    }
    // Stable, so groups with equal remainders stay in the order of their first records.
    std::stable_sort(soldes.groupes.begin(), soldes.groupes.end(),
                     [](const GroupeOuvert<L> &a, const GroupeOuvert<L> &b) { return a.resteMineur > b.resteMineur; });
    return soldes;
}

} // namespace

qint64 resteDu(const CreanceClientLocale &creance)
{
    return CalculMonnaie::difference(creance.montantMineur(), creance.montantRegleMineur(), quoi);
}

qint64 resteDu(const BonLivraisonLocal &bon)
{
    return CalculMonnaie::difference(bon.montantTtcMineur(), bon.montantPayeMineur(), quoi);
}

SoldesOuverts<CreanceClientLocale> creancesOuvertes(const std::vector<CreanceClientLocale> &creances)
{
    return grouper(creances, [](const CreanceClientLocale &c) { return c.clientUuid(); });
}

SoldesOuverts<BonLivraisonLocal> dettesOuvertes(const std::vector<BonLivraisonLocal> &bons)
{
    // Filtered beforehand, since grouper looks at the remainder and not at the status.
    std::vector<BonLivraisonLocal> valides;
    std::copy_if(bons.begin(), bons.end(), std::back_inserter(valides),
                 [](const BonLivraisonLocal &b) { return b.statut() == texteDe(BonLivraisonLocalStatut::valide); });
    return grouper(valides, [](const BonLivraisonLocal &b) { return b.fournisseurUuid(); });
}
