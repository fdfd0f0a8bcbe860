#pragma once

#include "caisse/caisse_service.h"
#include "bench/connexion_brute.h"
#include "bench/jeu_prix.h"
#include "bench/jeu_promotions.h"
#include "promotions/promotions_service.h"
#include "bench/textes_bruts.h"

#include <functional>
#include <vector>

// The price rules' company with the promotions sown into it, and a basket of
// 30 lines that both take effect on: half of the price rules' basket, then
// half of the promotions' one, stored as the till keeps it, for the rules'
// store, client and context.
struct JeuPanier
{
    JeuPanier();

    JeuPrix &jeu;
    PromotionsService promotions;
    CaisseService caisse;
    std::vector<LignePrix> lignes;
    // The products the till collects for the engine.
    JeuPromotions::Json uuidsProduits = JeuPromotions::Json::array();

    // The queries of the recalculation by hand, on that file: the basket's
    // lines, their rules, the catalogue's three reads (which a recalculation
    // skips while no promotion changed), then the products and the
    // unconfirmed outflows of every product the lines and the promotions name.
    // Each call runs them once and gives the number of products read.
    std::function<qint64()> requetesBrutes(ConnexionBrute &connexion, Encodage encodage, bool avecCatalogue) const;
};

// One for the whole program: filling it takes seconds.
JeuPanier &jeuPanier();
