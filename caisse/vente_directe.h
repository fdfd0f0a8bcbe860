#pragma once

#include "caisse/ligne_panier.h"
#include "caisse/vente_preparee.h"

#include <optional>
#include <vector>

class ContexteCaisse;

// A direct sale: lines priced one by one outside the till basket, sold as
// they are for the first usable store, with or without a till session.
class VenteDirecte
{
public:
    explicit VenteDirecte(ContexteCaisse &contexte);

    // One active product at the price the price rules give that quantity (no
    // client, no context) in the store the direct sale is recorded for, else
    // at its catalogue price. Reads only.
    LignePanier ligne(const QString &produitUuid, qint64 quantiteMilli);
    // Refuses without the direct sale's right, then "magasin_absent" without
    // a usable store.
    VentePreparee preparerVente(std::vector<LignePanier> lignes, const std::optional<QString> &clientUuid);

private:
    ContexteCaisse &_contexte;
};
