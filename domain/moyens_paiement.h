#pragma once

#include <QLatin1String>

// The payment means codes the till gives a meaning of its own; every other
// code is one of the company's means, as the server lists them.
namespace moyens_paiement {

// Cash: the one means whose excess is given back as change.
inline constexpr QLatin1String especes("especes", 7);
// A sale on the customer's account, which needs a customer.
inline constexpr QLatin1String credit("credit", 6);

} // namespace moyens_paiement
