#pragma once

#include "data/tables/ventes_societe.h"

#include <vector>

// The company sales and sale lines the mirror benchmarks write, as the pull
// would bring them: varied values, accents in some texts, a null in each
// nullable column now and then, built once and the same on every run. There
// are 100,000 of each, or ORVANTIS_BANC_VENTES, so that a profiler can run on
// fewer.
const std::vector<VenteSociete::Champs> &jeuVentes();
const std::vector<VenteLigneSociete::Champs> &jeuLignes();
