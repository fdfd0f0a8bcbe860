#pragma once

#include "tables/achats_commandes.h"
#include "tables/achats_livraisons.h"

class StocksDonneesServeur;

// The server's records of "commandes", "commande_details", "bons_livraison"
// and "achats" as the partial rows that the pull upserts, every column given.

CommandesLocalesCompanion commandeDepuisServeur(const QString &uuid, const StocksDonneesServeur &donnees);
CommandeDetailsLocauxCompanion commandeDetailDepuisServeur(const QString &uuid, const StocksDonneesServeur &donnees);
BonsLivraisonLocauxCompanion bonLivraisonDepuisServeur(const QString &uuid, const StocksDonneesServeur &donnees);
AchatsLocauxCompanion achatDepuisServeur(const QString &uuid, const StocksDonneesServeur &donnees);
