#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// What the trial server does with an operation it accepted on the company's
// identity, reference lists and settings: its next reference answer holds the
// change, as a real server's would. Other operations change nothing here.
void appliquerAuxReferentiels(nlohmann::ordered_json &referentiels, const QString &type,
                              const nlohmann::ordered_json &payload);
