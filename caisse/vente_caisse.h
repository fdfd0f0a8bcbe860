#pragma once

#include "data/app_database.h"
#include "caisse/options_vente.h"
#include "domain/paiement.h"
#include "caisse/vente_preparee.h"

#include <vector>

class CalculPanier;
class CommandeRestoCaisse;
class ContexteCaisse;
class EcritureVente;
class PanierCaisse;
class VenteDirecte;

// A sale validated at the till: prepared by its kind (the till basket, a
// restaurant order or a direct sale), each refusing before anything is
// written, then written in one step.
class VenteCaisse
{
public:
    VenteCaisse(ContexteCaisse &contexte, PanierCaisse &panier, CalculPanier &calcul, CommandeRestoCaisse &commandes,
                VenteDirecte &directe, EcritureVente &ecriture);

    // Direct lines make a direct sale, an order (without them) the order's;
    // otherwise the till basket is sold, and its sold lines leave it.
    VenteLocale valider(const std::vector<PaiementSaisi> &paiements, OptionsVente options = {});
    // The till basket's sale: its client (unless another is given) and
    // context, its lines priced for that client. Refuses without the session
    // and a selling right.
    VentePreparee preparerPanier(const std::optional<QString> &clientUuid);

private:
    ContexteCaisse &_contexte;
    AppDatabase &_db;
    PanierCaisse &_panier;
    CalculPanier &_calcul;
    CommandeRestoCaisse &_commandes;
    VenteDirecte &_directe;
    EcritureVente &_ecriture;
};
