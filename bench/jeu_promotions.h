#pragma once

#include "data/app_database.h"
#include "bench/connexion_brute.h"
#include "bench/textes_bruts.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

// The promotions of a company for the benchmarks of the basket: 500 active
// promotions of every kind with their products and conditions, about a tenth
// of them out of date or out of hours, over the product set's catalogue
// (50,000 products). Built from fixed seeds: the same rows on every run.
class JeuPromotions
{
public:
    using Json = nlohmann::ordered_json;

    static constexpr int nombrePromotions = 500;

    // The moment the seeded promotions are meant for: a Sunday at 10:00.
    static QDateTime moment();

    // Writes the catalogue, then the promotions with their rows.
    static void semer(AppDatabase &base);
    // The promotions alone, for a company that holds the catalogue already.
    static void semerPromotions(AppDatabase &base);

    // A basket of that many lines as the till hands it to the engine, on the
    // products the promotions name most; every fifth line has a discount.
    static Json lignes(int nombre);
    // The catalogue prices and the stock of the products the till collects
    // for the engine: the lines' products and every product a promotion
    // names (lines first, without repeats).
    static Json prix(const Json &lignes);
    static Json stock(const Json &lignes);

    // The catalogue's three reads as a careful raw caller writes them, every
    // column kept as a value of its stored type: the active promotions in the
    // catalogue's order, then every product row and every condition row in
    // the order written. Prepared now on the connection; each call of what it
    // gives, while the connection is open, runs them and counts the rows read.
    static std::function<qint64()> catalogueBrut(ConnexionBrute &connexion, Encodage encodage);
};
