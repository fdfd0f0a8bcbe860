#pragma once

#include "data/app_database.h"
#include "caisse/ligne_panier.h"
#include "caisse/panier_calcule.h"
#include "promotions/panier_promotions.h"
#include "prix/reglages_prix.h"
#include "caisse/totaux_panier.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContexteCaisse;
class ObservationPanier;
class PanierCaisse;
class StockCaisse;

// The basket's computation: its lines at the prices the price rules give
// them, then the promotions' reductions and free lines, the global discount
// capped at what the basket comes to, and the totals.
class CalculPanier
{
public:
    CalculPanier(ContexteCaisse &contexte, PanierCaisse &panier, StockCaisse &stock);

    // The stored lines at the prices the price rules give them now.
    std::vector<LignePanier> lignes();
    // The till basket.
    PanierCalcule panierCalcule();
    // The till basket at once, then after every change of its lines, the
    // promotions, products, price rules, clients or state keys.
    std::unique_ptr<ObservationPanier> observer(std::function<void(const PanierCalcule &)> ecouteur);
    ReglagesPrix reglagesPrix();

    // The lines at the prices the price rules give them for that client (the
    // basket's when none is given), the basket's context and the till's store.
    std::vector<LignePanier> avecReglesDePrix(std::vector<LignePanier> lignes,
                                              const std::optional<QString> &clientUuid = std::nullopt);
    // panierCaisse: the till basket's lines, to which the global discount
    // belongs.
    PanierCalcule calculer(const std::vector<LignePanier> &lignes, bool panierCaisse);

    // The VAT of each line is taken out of its amount, then shared out in
    // proportion to what the reductions leave. Reductions beyond the lines'
    // amount count as that amount: a total is never below 0.
    static TotauxPanier totaux(const std::vector<LignePanier> &lignes, qint64 reductionsMineur = 0);

private:
    // None when no promotion is active.
    std::optional<PanierPromotions> _appliquerPromotions(const std::vector<LignePanier> &lignes);
    // The stored global discount, capped at what the computed lines come to
    // after the basket reductions.
    qint64 _remiseEffective(const std::vector<LignePanier> &lignesCalculees, qint64 reductionsMineur);

    ContexteCaisse &_contexte;
    AppDatabase &_db;
    PanierCaisse &_panier;
    StockCaisse &_stock;
};
