#pragma once

#include "data/app_database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The stock records the use cases read, each read anew at every call, and
// the refusal when one that must exist does not.
class LecturesStock
{
public:
    using Json = nlohmann::ordered_json;

    explicit LecturesStock(AppDatabase &db);

    std::optional<ProduitLocal> produit(const QString &uuid) const;
    // The undo entry of the product's row as it stands; "ligne" null for an
    // unknown product.
    Json snapProduit(const QString &uuid) const;

    std::optional<FournisseurLocal> fournisseur(const QString &uuid) const;
    FournisseurLocal fournisseurExistant(const QString &uuid) const;

    std::optional<CommandeLocale> commande(const QString &uuid) const;
    CommandeLocale commandeExistante(const QString &uuid) const;
    // In no particular order.
    std::vector<CommandeDetailLocal> detailsCommande(const QString &commandeUuid) const;

    std::optional<BonLivraisonLocal> bl(const QString &uuid) const;
    BonLivraisonLocal blExistant(const QString &uuid) const;
    // Every line of the note, all statuses, in the order written.
    std::vector<AchatLocal> achats(const QString &blUuid) const;

private:
    AppDatabase &_db;
};
