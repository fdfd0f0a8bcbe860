#pragma once

#include <nlohmann/json.hpp>

class AppDatabase;

// Writes the answer of "/sync/referentiels" into the reference tables and
// state keys, keeping what pending operations change; inside the caller's
// transaction.
void appliquerReferentiels(AppDatabase &base, const nlohmann::ordered_json &referentiels);
