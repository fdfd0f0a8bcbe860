#pragma once

#include "data/tables/produits.h"
#include "data/tables/resto_compositions.h"

#include <QString>

#include <vector>

// One line of a composition as the editor asks for it: the component and
// its quantity in one portion, in thousandths.
struct LigneComposition
{
    QString composantUuid{};
    qint64 quantiteMilli = 0;
};

// A dish or menu with its composition rows, in stored order.
struct DetailComposition
{
    ProduitLocal produit;
    std::vector<CompositionLocale> lignes;
};

// A dish or menu of the list, with how many rows its composition holds.
struct ProduitCompose
{
    ProduitLocal produit;
    qint64 composants = 0;
};
