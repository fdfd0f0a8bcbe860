#pragma once

#include "data/tables/tresorerie_creances.h"

class DonneesServeur;

// The server's customer receivables, the payments collected on them and the
// payments made to suppliers, as the partial rows that the synchronisation
// upserts, every column given. The server's settled amount and status are
// taken as they come.

CreancesClientsLocalesCompanion creanceClientDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
PaiementsClientsLocauxCompanion paiementClientDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
PaiementsFournisseursLocauxCompanion paiementFournisseurDepuisServeur(const QString &uuid,
                                                                      const DonneesServeur &donnees);
