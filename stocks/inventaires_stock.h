#pragma once

#include "data/app_database.h"
#include "gestion/contexte_local.h"

#include <optional>
#include <utility>
#include <vector>

class ChiffresStock;
class LecturesStock;

// Inventories. A family's lines freeze each product's displayed stock and
// cost when they are made; validating writes the counted quantities into the
// products' stock. Amounts in minor units, quantities in thousandths.
class InventairesStock
{
public:
    struct EcartsLigne
    {
        // The value of the counted quantity, the loss (zero or negative) and
        // the gain (zero or positive).
        qint64 montant = 0;
        qint64 negatif = 0;
        qint64 positif = 0;
    };
    // Line uuids and counted quantities, in the order they are sent.
    using Comptage = std::vector<std::pair<QString, qint64>>;

    InventairesStock(const ContexteLocal &contexte, const LecturesStock &lectures, const ChiffresStock &chiffres);

    // The gap rounded half away from zero, the counted value half up.
    static EcartsLigne ecartsLigne(qint64 cmupDix, qint64 quantiteComptee, qint64 quantiteStock);
    // date: ISO-8601, stored and sent as given. Gives the inventory's uuid.
    QString creer(const QString &date, const std::optional<QString> &designation,
                  const std::optional<QString> &familleUuid);
    // A one-line inventory, validated at once. Gives its uuid.
    QString inventorierProduit(const QString &produitUuid, qint64 quantiteMilli);
    void compter(const QString &uuid, const Comptage &quantites);
    void valider(const QString &uuid);
    void supprimer(const QString &uuid);

private:
    std::optional<InventaireLocal> _inventaire(const QString &uuid) const;
    // In no particular order.
    std::vector<InventaireDetailLocal> _details(const QString &inventaireUuid) const;

    const ContexteLocal &_contexte;
    const LecturesStock &_lectures;
    const ChiffresStock &_chiffres;
    AppDatabase &_db;
};
