#pragma once

#include "data/tables/promotions.h"

#include <nlohmann/json.hpp>

// Stored promotion rows in the form the promotion engine takes: snake_case
// keys, whole units, and a percentage as a real percent (1250 becomes 12.5).
nlohmann::ordered_json promotionPourMoteur(const PromotionLocale &promotion, nlohmann::ordered_json produits,
                                           nlohmann::ordered_json conditions);
nlohmann::ordered_json produitPourMoteur(const PromotionProduitLocal &produit);
// The operation is left out: the engine tests every condition as a minimum.
nlohmann::ordered_json conditionPourMoteur(const PromotionConditionLocale &condition);
