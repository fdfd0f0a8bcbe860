#pragma once

#include <nlohmann/json.hpp>

// The demo company as its server hands it out: a shop of one store selling
// in francs CFA (no decimals).
namespace donnees_demo {

inline constexpr const char *codeSociete = "DEMO";
inline constexpr const char *nomSociete = "Boutique Demo";
inline constexpr const char *identifiant = "demo";
// The one history table the demo serves (the rest of "tables_pull" is pulled).
inline constexpr const char *tableStocks = "stock_magasins";

// The user's record in a session reply.
nlohmann::ordered_json utilisateur();
// The reference lists of "/sync/referentiels".
nlohmann::ordered_json referentiels();
// The catalogue in log order for "/sync/pull": the store, the families, the
// products, the customers.
nlohmann::ordered_json changements();
// The stock of each product in the store, rows {uuid, data} of tableStocks.
nlohmann::ordered_json stocks();
// The closing corrections another till of the company asked for, waiting
// for a decision.
nlohmann::ordered_json regularisations();

} // namespace donnees_demo
