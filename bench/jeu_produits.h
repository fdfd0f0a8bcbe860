#pragma once

#include "tables/banc.h"

#include <vector>

// The products the upsert and opening benchmarks write: varied values,
// French accents in some texts, built once and the same on every run. There
// are 100,000 of them, or ORVANTIS_BANC_PRODUITS, so that a profiler can run
// on fewer.
const std::vector<ProduitBanc::Champs> &jeuProduits();
