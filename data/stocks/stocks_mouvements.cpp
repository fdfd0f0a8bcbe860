/*
 * Confirms an operation's outflows with one update filtered by its uuid; an operation without rows
 * changes nothing.
 */
#include "data/stocks/stocks_mouvements.h"

#include "data/base_de_donnees.h"

MouvementsStockLocauxCompanion StocksMouvements::confirmation()
{
    return {.confirme = true};
}

int StocksMouvements::confirmerOperation(const MouvementsStockLocauxTable &mouvements, const QString &opUuid)
{
    return mouvements.baseDeDonnees().mettreAJour(mouvements, confirmation(), mouvements.opUuid().egal(opUuid));
}
