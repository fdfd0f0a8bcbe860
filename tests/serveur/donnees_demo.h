#pragma once

#include <nlohmann/json.hpp>

// The demo company as its server hands it out.
namespace donnees_demo {

inline constexpr const char *codeSociete = "DEMO";
inline constexpr const char *nomSociete = "Boutique Demo";
inline constexpr const char *identifiant = "demo";

// The user's record in a session reply.
nlohmann::ordered_json utilisateur();
// The reference lists of "/sync/referentiels".
nlohmann::ordered_json referentiels();
// Every change of the company, in log order, for "/sync/pull".
nlohmann::ordered_json changements();

} // namespace donnees_demo
