#pragma once

#include "data/tables/depenses.h"

class DonneesServeur;

// The server's expense types and expenses as the partial rows that the
// synchronisation upserts, every column given.

// Refused without a text libelle.
TypesDepenseLocauxCompanion typeDepenseDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
DepensesLocalesCompanion depenseDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
