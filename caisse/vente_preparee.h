#pragma once

#include "caisse/panier_calcule.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// A sale as its kind (the till basket, a restaurant order, a direct sale)
// prepares it once its refusals have passed: what the one write step needs
// and what it does not know of that kind.
struct VentePreparee
{
    QString magasinCode{};
    QString sessionUuid{};
    std::optional<QString> clientUuid{};
    std::optional<QString> contexteUuid{};
    // Run in the transaction that writes the sale, so that what is sold is
    // what was computed.
    std::function<PanierCalcule()> calculer{};
    // In the same transaction, once the sale's rows are written: what the
    // sale closes (the basket's sold lines, the order).
    std::function<void(const PanierCalcule &)> clore = [](const PanierCalcule &) {};
    // Fields the operation's payload carries after the sale's own.
    nlohmann::ordered_json enPlus = nlohmann::ordered_json::object();
};
