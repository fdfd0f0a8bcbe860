#pragma once

#include "caisse/ligne_panier.h"
#include "caisse/reduction_panier.h"
#include "caisse/totaux_panier.h"

#include <vector>

// A basket as it is shown and sold: its lines with their final prices and
// discounts, then the free lines of the promotions; the reductions on the
// whole basket; the global discount actually applied; and the totals.
struct PanierCalcule
{
    qint64 remiseEffective = 0;
    std::vector<LignePanier> lignes{};
    std::vector<ReductionPanier> reductions{};
    TotauxPanier totaux{};

    bool operator==(const PanierCalcule &) const = default;
};
