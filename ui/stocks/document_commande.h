#pragma once

#include "documents/document_simple.h"
#include "domain/monnaie.h"

#include <optional>
#include <vector>

// What the order form shows at the moment the "Bon de commande" is asked for,
// unsaved changes included.
struct ContenuBonCommande
{
    struct Ligne
    {
        // Empty for a product not found.
        QString libelle;
        qint64 quantite = 0;
        qint64 puTtcMineur = 0;
    };

    std::optional<QString> numero{};
    QString dateCommande{};
    // None when the supplier is not found.
    std::optional<QString> fournisseur{};
    std::optional<QString> contact{};
    QString commentaire{};
    std::vector<Ligne> lignes{};
    qint64 totalTtcMineur = 0;
};

// The printable purchase order: the supplier, the contact and the comment
// when they have one, one row per line, the total the page shows.
DocumentSimple documentCommande(IdentiteDoc identite, const ContenuBonCommande &contenu, const Monnaie &monnaie);
