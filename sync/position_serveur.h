#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

// A position the server pages from (the pull's cursor, a history position).
// An integer is read exactly, a real truncated; none when the value is no
// number or has no value in 64 bits: through a double, positions past 2^53
// would lose their last digits and pages would be passed over.
std::optional<qint64> positionServeur(const nlohmann::ordered_json &valeur);
