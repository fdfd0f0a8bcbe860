#pragma once

#include "caisse/ligne_panier.h"

#include <QString>

#include <optional>
#include <vector>

// What a sale is made of beside its payments. Without lines and without an
// order, it is the till basket's sale.
struct OptionsVente
{
    // In place of the basket's client; it prices the basket's lines too.
    std::optional<QString> clientUuid{};
    // The restaurant order paid at the till.
    std::optional<QString> commandeUuid{};
    // Only when the cashier chose that currency and typed the amounts in it:
    // the currency shown to the user is not a payment currency.
    std::optional<QString> deviseEncaisseeCode{};
    // A direct sale's lines, sold as they are.
    std::optional<std::vector<LignePanier>> lignesDirectes{};
};
