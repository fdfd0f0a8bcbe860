#pragma once

#include "data/app_database.h"

#include <vector>

// One recorded sale with its lines and payments, in the order stored.
struct TicketVente
{
    VenteLocale vente;
    std::vector<VenteLigneLocale> lignes;
    std::vector<VentePaiementLocal> paiements;
};
