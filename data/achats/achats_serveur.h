#pragma once

#include "data/tables/achats_commandes.h"
#include "data/tables/achats_livraisons.h"

class DonneesServeur;

// The server's records of "commandes", "commande_details", "bons_livraison"
// and "achats" as the partial rows that the pull upserts, every column given.

CommandesLocalesCompanion commandeDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
CommandeDetailsLocauxCompanion commandeDetailDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
BonsLivraisonLocauxCompanion bonLivraisonDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
AchatsLocauxCompanion achatDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
