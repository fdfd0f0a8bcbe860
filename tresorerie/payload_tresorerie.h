#pragma once

#include "data/tables/outbox.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// What the treasury reads back from the payloads it queued.
namespace payload_tresorerie {

// None when the stored text is not a JSON object.
std::optional<nlohmann::ordered_json> lire(const OutboxOp &operation);
// Empty when the key is absent or not a text.
QString texte(const nlohmann::ordered_json &payload, const char *cle);

} // namespace payload_tresorerie
