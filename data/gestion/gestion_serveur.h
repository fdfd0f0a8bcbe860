#pragma once

#include "data/tables/clients.h"
#include "data/tables/parametres.h"
#include "data/tables/produits.h"
#include "data/tables/societe.h"

class DonneesServeur;

// The server's management records (families, products, categories,
// customers, stores, user groups and users) as the partial rows that the
// synchronisation upserts: every column given, so that a key the server left
// out clears the stored value.

FamillesLocalesCompanion familleDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ProduitsLocauxCompanion produitDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
CategoriesLocalesCompanion categorieDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ClientsLocauxCompanion clientDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
MagasinsLocauxCompanion magasinDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
GroupesLocauxCompanion groupeDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
UtilisateursLocauxCompanion utilisateurDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
