#pragma once

#include "data/app_database.h"

#include <vector>

// The stock figures the pages and the other use cases read, afresh at each
// call: a product's displayed stock is its stored stock less the sales of
// this workstation the server has not answered yet.
class ChiffresStock
{
public:
    // A product at or below its alert quantity, with its displayed stock.
    struct Alerte
    {
        ProduitLocal produit;
        qint64 stockMilli = 0;
    };

    explicit ChiffresStock(AppDatabase &db);

    // The first active store's switch, as the table returns them; on when no
    // store is active.
    bool gestionStockActive() const;
    // In thousandths; 0 for an unknown product, and not bounded below.
    qint64 stockAffiche(const QString &produitUuid) const;
    // In minor units: every product whatever its status, each one's positive
    // displayed stock at its weighted cost rounded half up before the sum.
    qint64 valeurStock() const;
    // The active products whose threshold is at least 1 and whose displayed
    // stock does not exceed it, smallest stock first.
    std::vector<Alerte> produitsEnAlerte() const;
    // The family's products in the table's order, each with its displayed stock.
    std::vector<Alerte> stocksFamille(const QString &familleUuid) const;

private:
    AppDatabase &_db;
};
