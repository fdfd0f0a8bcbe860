#pragma once

#include <nlohmann/json.hpp>

#include <vector>

// The promotions applied to one basket: the engine's three lists as it gave
// them. Empty when no promotion is active or the basket has no line.
struct PanierPromotions
{
    using Json = nlohmann::ordered_json;

    // One {"produit", "quantite_milli", "prix", "remise", "total",
    // "promotion", "offerte"} per basket line in the basket's order, then
    // one per free line.
    std::vector<Json> lignes;
    // {"promotion", "montant"}: the basket reductions, capped at the lines' total.
    std::vector<Json> reductions;
    // {"promotion", "reduction"}: each promotion that took effect.
    std::vector<Json> applications;
};
