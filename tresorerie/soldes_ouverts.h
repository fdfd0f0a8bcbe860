#pragma once

#include "data/tables/achats_livraisons.h"
#include "data/tables/tresorerie_creances.h"

#include <vector>

// The records of one customer or supplier that still have something due,
// in the order they were given, with what remains on them all.
template<class L>
struct GroupeOuvert
{
    QString tiersUuid;
    std::vector<L> lignes;
    qint64 resteMineur = 0;
};

template<class L>
struct SoldesOuverts
{
    // By remaining total, largest first.
    std::vector<GroupeOuvert<L>> groupes;
    qint64 totalMineur = 0;
};

// The receivables whose settled amount is below the amount due, whatever
// their status, grouped by customer.
SoldesOuverts<CreanceClientLocale> creancesOuvertes(const std::vector<CreanceClientLocale> &creances);
// The validated delivery notes not fully paid, grouped by supplier.
SoldesOuverts<BonLivraisonLocal> dettesOuvertes(const std::vector<BonLivraisonLocal> &bons);

qint64 resteDu(const CreanceClientLocale &creance);
qint64 resteDu(const BonLivraisonLocal &bon);
