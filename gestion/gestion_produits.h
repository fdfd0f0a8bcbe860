#pragma once

#include "gestion/produit_saisie.h"

#include <nlohmann/json.hpp>

#include <optional>

class ContexteLocal;

// The products of the catalogue: created, changed and deleted on the
// workstation, prices sent to the server in the base currency's decimals.
class GestionProduits
{
public:
    using Json = nlohmann::ordered_json;

    explicit GestionProduits(const ContexteLocal &contexte);

    // Returns the new product's uuid.
    QString creerProduit(const ProduitSaisie &saisie);
    // changements: any of "libelle", "codebarre", "famille_uuid", "unite",
    // "tva_code", "prix_achat_mineur", "prix_achat_ht_mineur",
    // "prix_vente_mineur", "quantite_alerte_milli", "statut", "type_produit",
    // "gestion_stock", "categorie_uuid"; prices in minor units, the threshold
    // in thousandths.
    void modifierProduit(const QString &uuid, const Json &changements);
    // Also takes the product out of the till's current basket.
    void supprimerProduit(const QString &uuid);

private:
    // The checks a creation and a modification share; sauf: the product
    // being changed, whose own barcode does not count.
    void _valider(const std::optional<QString> &codebarre, const std::optional<QString> &familleUuid,
                  const QString &libelle, qint64 prixAchatMineur, qint64 prixVenteMineur,
                  const std::optional<QString> &tvaCode, const std::optional<QString> &sauf = std::nullopt) const;

    const ContexteLocal &_contexte;
};
