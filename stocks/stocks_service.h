#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The stock of the signed-in company. Every operation that changes data
// checks the user's rights first, then the record, and writes its local rows,
// their undo snapshot and one outbox operation in one transaction. The stock
// figures are read afresh at each call: a product's displayed stock is its
// stored stock less the sales of this workstation the server has not
// answered yet.
class StocksService : public ServiceLocal
{
public:
    // A product at or below its alert quantity, with its displayed stock.
    struct Alerte
    {
        ProduitLocal produit;
        qint64 stockMilli = 0;
    };

    StocksService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // The first active store's switch, as the table returns them; on when no
    // store is active.
    bool gestionStockActive();

    // In thousandths; 0 for an unknown product, and not bounded below.
    qint64 stockAffiche(const QString &produitUuid);
    // In minor units: every product whatever its status, each one's positive
    // displayed stock at its weighted cost rounded half up before the sum.
    qint64 valeurStock();
    // The active products whose threshold is at least 1 and whose displayed
    // stock does not exceed it, smallest stock first.
    std::vector<Alerte> produitsEnAlerte();

protected:
    using Instantanes = std::function<std::vector<Json>()>;

    // Refuses with "droit_insuffisant" unless the user holds one of the codes.
    void _exiger(const QStringList &codes);

    // In one transaction: the snapshot entries, read before anything is
    // written, then the change, then the outbox row. A failure anywhere
    // rolls back all three and reaches the caller.
    void _operer(const std::function<void()> &changement, const Instantanes &instantanes, const Json &payload,
                 const QString &type);

    // The undo entry of the product's row as it stands; "ligne" null for an
    // unknown product.
    Json _snapProduit(const QString &uuid);
    std::optional<ProduitLocal> _produit(const QString &uuid);
};
