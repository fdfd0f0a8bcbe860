#pragma once

#include <nlohmann/json.hpp>

#include <QDate>

#include <map>
#include <string>

// The demo company's sales and till sessions of the 30 days before a date:
// one closed session a day, a dozen sales in it, paid in cash or Wave.
// The same date gives the same rows at every start of the server, so that
// a workstation that loaded them once finds them again.
namespace historique_demo {

inline constexpr int jours = 30;

// The rows {uuid, data} of "sessions_caisse", "ventes", "vente_lignes",
// "vente_paiements" and "vente_reductions" (none), by server table, from
// the products of `catalogue` (the pull's changes).
std::map<std::string, nlohmann::ordered_json> ventes(const nlohmann::ordered_json &catalogue, QDate aujourdhui);

} // namespace historique_demo
