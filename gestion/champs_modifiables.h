#pragma once

#include <QStringList>

#include <nlohmann/json.hpp>

// Refuses, with "champ_inconnu", a change map holding a key outside the
// allowed ones; the message names those keys in the map's order.
void exigerChampsModifiables(const nlohmann::ordered_json &changements, const QStringList &permis);
