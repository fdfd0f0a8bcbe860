#pragma once

#include "data/app_database.h"
#include "caisse/ligne_panier.h"
#include "caisse/panier_calcule.h"
#include "caisse/vente_preparee.h"

#include <QStringList>

#include <optional>
#include <vector>

class CalculPanier;
class ContexteCaisse;

// What the till does with a restaurant order: its open lines computed as a
// basket (promotions only: no price rule, no global discount), and its sale
// prepared for the write step, that marks the order paid and frees its
// table.
class CommandeRestoCaisse
{
public:
    CommandeRestoCaisse(ContexteCaisse &contexte, CalculPanier &calcul);

    // Beside the till's selling rights, those that let an order be paid.
    static QStringList droitsDeVente();

    // The order's open lines, at the prices the order holds.
    std::vector<LignePanier> lignes(const QString &commandeUuid);
    PanierCalcule panierCalcule(const QString &commandeUuid);
    // Refuses without the session and a selling right, then
    // "commande_inconnue", then "commande_non_modifiable" for an order that
    // is not open. clientUuid: the sale's client, none by default.
    VentePreparee preparerVente(const QString &commandeUuid, const std::optional<QString> &clientUuid);

private:
    ContexteCaisse &_contexte;
    AppDatabase &_db;
    CalculPanier &_calcul;
};
