#pragma once

#include "data/tables/stocks.h"

// The sales' stock outflows once the server answered their operation.
class StocksMouvements
{
public:
    StocksMouvements() = delete;

    // The one partial row of the table: confirme true, nothing else.
    static MouvementsStockLocauxCompanion confirmation();
    // Confirms every outflow of the operation, accepted or refused alike;
    // returns the rows changed.
    static int confirmerOperation(const MouvementsStockLocauxTable &mouvements, const QString &opUuid);
};
