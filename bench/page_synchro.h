#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

// A pulled page as a real company's pull brings it: 500 changes, catalogue
// rows with their stock, then the company's sales of other tills, each
// followed by its lines. Pages of different numbers hold different rows.
nlohmann::ordered_json pageSynchro(int numero = 0);

// The tables such a page writes.
const std::vector<QString> &tablesPageSynchro();

constexpr int taillePageSynchro = 500;
