#pragma once

#include <nlohmann/json.hpp>

class AppDatabase;

// The settings catalogue the server last sent, one definition per member in
// the server's order. Absent, unreadable or not an object: no catalogue, an
// empty object.
nlohmann::ordered_json catalogueParametres(AppDatabase &db);
