#pragma once

#include <QtGlobal>

#include <optional>

// The weighted average unit cost, in ten-thousandths of a minor unit per
// whole unit, as a delivery moves it. Stocks and quantities in thousandths,
// prices in minor units per whole unit. The products are taken on 128 bits;
// none when the cost found leaves the 64-bit integers or a price is beyond
// them once scaled. Never below 0: a negative stock or a negative stored cost
// weighs as nothing.
class CoutMoyen
{
public:
    CoutMoyen() = delete;

    // A delivery of quantite > 0 at prix. While the stock stays at or below 0
    // the cost is kept; a stock that was negative leaves only the delivery.
    static std::optional<qint64> apresEntree(qint64 stock, qint64 cmup, qint64 quantite, qint64 prix);
    // The delivery taken back out: 0 when nothing or everything is left, else
    // what the rest of the stock is worth, divided by what is left.
    static std::optional<qint64> apresRetrait(qint64 stock, qint64 cmup, qint64 quantite, qint64 prix);
};
