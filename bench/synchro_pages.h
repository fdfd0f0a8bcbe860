#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

constexpr int taillePage = 500;

// A pulled page of 500 changes: catalogue rows with their stock (seeded by
// graine), then 40 company sales of other tills with their lines, numbered
// from premiereVente on so that pages of different ranks hold different rows.
nlohmann::ordered_json pageDeChangements(quint32 graine, int premiereVente);

// The local tables such pages write.
const std::vector<QString> &tablesDesPages();
