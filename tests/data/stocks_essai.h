#pragma once

#include "tests/support/base_temporaire.h"
#include "domain/monnaie.h"
#include "data/donnees_serveur.h"
#include "data/tables/achats_commandes.h"
#include "data/tables/achats_livraisons.h"
#include "data/tables/fournisseurs.h"
#include "data/tables/inventaires.h"
#include "data/tables/inventaires_mandats.h"
#include "data/tables/resto_avoirs.h"
#include "data/tables/resto_commandes.h"
#include "data/tables/resto_commandes_clients.h"
#include "data/tables/resto_compositions.h"
#include "data/tables/resto_preparations.h"
#include "data/tables/resto_reservations.h"
#include "data/tables/resto_tables.h"
#include "data/tables/stocks.h"

#include <vector>

// The stock and restaurant tables in the order in which the company
// database creates them, and their indexes in the same order.
const std::vector<const DescriptionTable *> &tablesStocks();
std::vector<DescriptionIndex> indexStocks();

// The server's conversions as the synchronisation gives them, in that currency.
ConversionsServeur conversionsServeur(const Monnaie &monnaie = Monnaie::parDefaut());

// A fresh encrypted database holding every stock and restaurant table and
// index, with a table object for each.
class BaseStocks
{
public:
    BaseStocks();

    BaseDeDonnees &base() { return essai.base(); }
    // The statements run since the last oublier().
    const QStringList &instructions() const { return essai.instructions(); }
    void oublier() { essai.oublierInstructions(); }

    BaseTemporaire essai;
    MouvementsStockLocauxTable mouvementsStock{essai.base()};
    FournisseursLocauxTable fournisseurs{essai.base()};
    CommandesLocalesTable commandes{essai.base()};
    CommandeDetailsLocauxTable commandeDetails{essai.base()};
    BonsLivraisonLocauxTable bons{essai.base()};
    AchatsLocauxTable achats{essai.base()};
    InventairesLocauxTable inventaires{essai.base()};
    InventaireDetailsLocauxTable inventaireDetails{essai.base()};
    DemarquesLocalesTable demarques{essai.base()};
    MouvementsServeurLocauxTable mouvementsServeur{essai.base()};
    CompositionsLocalesTable compositions{essai.base()};
    TablesRestoLocalesTable tablesResto{essai.base()};
    CommandesRestoLocalesTable commandesResto{essai.base()};
    CommandeRestoLignesLocalesTable lignesResto{essai.base()};
    MotifsAnnulationLocauxTable motifs{essai.base()};
    AvoirsRestoLocauxTable avoirs{essai.base()};
    ReservationsLocalesTable reservations{essai.base()};
    ReservationPaiementsLocauxTable reservationPaiements{essai.base()};
    PreparationsLocalesTable preparations{essai.base()};
    PreparationDetailsLocauxTable preparationDetails{essai.base()};
    MandatsInventaireLocauxTable mandats{essai.base()};
    CommandesClientsLocalesTable commandesClients{essai.base()};
    StocksMagasinsLocauxTable stocksMagasins{essai.base()};
};
