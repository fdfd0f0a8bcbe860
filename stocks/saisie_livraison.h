#pragma once

#include "data/tables/achats_livraisons.h"
#include "data/tables/produits.h"

#include <QString>

#include <optional>

// One line of a delivery note as the form gives it.
struct LigneBlSaisie
{
    QString produitUuid{};
    qint64 quantiteLivreeMilli = 0;
    std::optional<QString> datePeremption{};
    qint64 puAchatHtMineur = 0;
};

// A batch still holding goods, with its expiry date: whole calendar days
// from today to it, 0 the day it expires, negative once expired.
struct EntreePeremption
{
    qint64 joursRestants = 0;
    AchatLocal achat;
    // None once the product is deleted.
    std::optional<ProduitLocal> produit;
};
