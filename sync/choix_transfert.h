#pragma once

#include <QString>

// What the new-transfer form offers and what it hands over, from the local
// tables; quantities in thousandths of a unit.

// An active store.
struct ChoixMagasin
{
    QString nom;
    QString uuid;

    bool operator==(const ChoixMagasin &) const = default;
};

// An active product with its stock as the workstation knows it.
struct ChoixProduit
{
    QString libelle;
    qint64 stockMilli = 0;
    QString uuid;

    bool operator==(const ChoixProduit &) const = default;
};

// One line of a transfer to create.
struct LigneTransfertDemandee
{
    QString produitUuid;
    qint64 quantiteMilli = 0;
};
