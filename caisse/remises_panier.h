#pragma once

#include "data/app_database.h"

class CalculPanier;
class ContexteCaisse;
class PanierCaisse;

// The discounts the cashier gives by hand: on one line of the basket, or on
// its whole total, each behind its own right.
class RemisesPanier
{
public:
    RemisesPanier(ContexteCaisse &contexte, PanierCaisse &panier, CalculPanier &calcul);

    // From 0 (no discount) up to the line's amount at its current price.
    void appliquerRemiseLigne(const QString &ligneUuid, qint64 remiseMineur);
    // From 0 up to the basket's total before it. The stored value is a wish:
    // each computation caps it again at what the basket comes to.
    void definirRemiseTotale(qint64 remiseMineur);

private:
    ContexteCaisse &_contexte;
    AppDatabase &_db;
    PanierCaisse &_panier;
    CalculPanier &_calcul;
};
