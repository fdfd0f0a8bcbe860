#pragma once

#include "data/tables/promotions.h"

#include <vector>

// One promotion with its product lines and its conditions.
struct PromotionDetail
{
    PromotionLocale promotion;
    std::vector<PromotionProduitLocal> produits;
    std::vector<PromotionConditionLocale> conditions;
};
