#pragma once

#include "data/app_database.h"
#include "bench/tables/banc.h"

#include <functional>
#include <span>
#include <vector>

// The products the upsert and opening benchmarks write: varied values,
// French accents in some texts, built once and the same on every run. There
// are 100,000 of them, or ORVANTIS_BANC_PRODUITS, so that a profiler can run
// on fewer.
const std::vector<ProduitBanc::Champs> &jeuProduits();
// The same products one at a time, for a set too large to keep: the first
// ones are those of jeuProduits.
void produireProduits(qsizetype nombre, const std::function<void(ProduitBanc::Champs)> &recevoir);

// The catalogue of the basket benchmarks' companies: the first 50,000 of the
// set, all of them when it holds fewer.
std::span<const ProduitBanc::Champs> produitsSociete();
// A product of the set as the company's products table takes it.
ProduitsLocauxCompanion insertionProduit(const ProduitBanc::Champs &p);
// Writes that catalogue to the company's products, in one transaction.
void semerProduits(AppDatabase &base);
