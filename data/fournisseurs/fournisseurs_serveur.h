#pragma once

#include "data/tables/fournisseurs.h"

class DonneesServeur;

// A server record of "fournisseurs" as the partial row that the pull
// upserts, every column given; a record without a text "nom" is refused.
FournisseursLocauxCompanion fournisseurDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
