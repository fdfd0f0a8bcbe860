#pragma once

#include "data/tables/inventaires.h"
#include "data/tables/inventaires_mandats.h"

class DonneesServeur;

// The server's records of "inventaires" and "inventaire_details" (pull) and
// "mandats_inventaire" (company history) as the partial rows that the
// synchronisation upserts, every column given.

InventairesLocauxCompanion inventaireDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
InventaireDetailsLocauxCompanion inventaireDetailDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
MandatsInventaireLocauxCompanion mandatInventaireDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
