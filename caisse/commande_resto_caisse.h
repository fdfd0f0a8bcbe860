#pragma once

#include "app_database.h"
#include "ligne_panier.h"
#include "panier_calcule.h"

#include <QStringList>

#include <optional>
#include <vector>

class CalculPanier;
class ContexteCaisse;

// What the till does with a restaurant order: its open lines computed as a
// basket (promotions only: no price rule, no global discount).
class CommandeRestoCaisse
{
public:
    CommandeRestoCaisse(ContexteCaisse &contexte, CalculPanier &calcul);

    // Beside the till's selling rights, those that let an order be paid.
    static QStringList droitsDeVente();

    // The order's open lines, at the prices the order holds.
    std::vector<LignePanier> lignes(const QString &commandeUuid);
    PanierCalcule panierCalcule(const QString &commandeUuid);

private:
    ContexteCaisse &_contexte;
    AppDatabase &_db;
    CalculPanier &_calcul;
};
