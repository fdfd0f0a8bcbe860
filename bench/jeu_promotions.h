#pragma once

#include "app_database.h"

#include <nlohmann/json.hpp>

#include <vector>

// A company's products and promotions for the benchmarks of the basket:
// 50,000 products of the product set and 500 active promotions of every kind
// with their products and conditions, about a tenth of them out of date or
// out of hours. Built from fixed seeds: the same rows on every run.
class JeuPromotions
{
public:
    using Json = nlohmann::ordered_json;

    static constexpr int nombreProduits = 50'000;
    static constexpr int nombrePromotions = 500;

    // The moment the seeded promotions are meant for: a Sunday at 10:00.
    static QDateTime moment();

    // Writes the products, then the promotions with their rows.
    static void semer(AppDatabase &base);

    // A basket of that many lines as the till hands it to the engine, on the
    // products the promotions name most; every fifth line has a discount.
    static Json lignes(int nombre);
    // The catalogue prices and the stock of the products the till collects
    // for the engine: the lines' products and every product a promotion
    // names (lines first, without repeats).
    static Json prix(const Json &lignes);
    static Json stock(const Json &lignes);
};
