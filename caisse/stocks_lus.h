#pragma once

#include "data/app_database.h"

#include <QHash>

#include <optional>
#include <vector>

// What the shown stock of a set of products is made of, read in a few set
// queries: their rows, their unconfirmed outflows, and for the dishes and
// menus their usable component rows, down to the last component. Taken for
// one computation that writes nothing; a product it was not asked about is
// simply absent, and read the ordinary way.
struct StocksLus
{
    // Outflows whose sale the server has not yet counted, in thousandths.
    struct Sorties
    {
        qint64 toutes = 0;
        qint64 preparees = 0;
    };

    // None for a uuid of no product.
    QHash<QString, std::optional<ProduitLocal>> produits;
    QHash<QString, Sorties> sorties;
    // In table order, for the dishes and menus only.
    QHash<QString, std::vector<CompositionLocale>> compositions;

    static StocksLus lire(AppDatabase &db, const std::vector<QString> &uuids);
    // A dish or a menu: its stock is made of its components'.
    static bool estCompose(const ProduitLocal &produit);
};
