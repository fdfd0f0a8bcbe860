#pragma once

#include "data/tables/compta.h"

class DonneesServeur;

// The server's accounting records as the partial rows that the
// synchronisation upserts, every column given: the entry lines of the
// company history and the account of each accounting role.

EcrituresComptablesLocalesCompanion ecritureComptableDepuisServeur(const QString &uuid, const DonneesServeur &donnees);

// One row per key: before writing this record, the rows that hold its key
// under another uuid go (see ComptaConfiguration).
ComptaConfigsLocalesCompanion comptaConfigurationDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
// The key the record writes, the empty text when the server gave none.
QString cleComptaConfigurationServeur(const DonneesServeur &donnees);
