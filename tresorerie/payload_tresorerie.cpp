/*
 * Reads a queued operation's JSON without throwing: a malformed payload, a missing key or a value
 * of another type comes back as an empty result for the caller to test.
 */
#include "tresorerie/payload_tresorerie.h"

namespace payload_tresorerie {

std::optional<nlohmann::ordered_json> lire(const OutboxOp &operation)
{
    auto payload = nlohmann::ordered_json::parse(operation.payload().toStdString(), nullptr, false);
    // A parse failure yields a discarded value, which is not an object either, so this one test
    // covers both cases.
    if (!payload.is_object())
        return std::nullopt;
    return payload;
}

QString texte(const nlohmann::ordered_json &payload, const char *cle)
{
    const auto trouve = payload.find(cle);
    return trouve != payload.end() && trouve->is_string() ? QString::fromStdString(trouve->get<std::string>())
                                                          : QString();
}

} // namespace payload_tresorerie
