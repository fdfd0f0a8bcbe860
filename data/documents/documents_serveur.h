#pragma once

#include "data/tables/documents.h"

class DonneesServeur;

// The server's commercial documents, their lines and the customer reminders
// as the partial rows that the synchronisation upserts: every column given,
// so that a key the server left out clears the stored value. Their dates are
// the server's texts, kept as received.

DocumentsLocauxCompanion documentDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
DocumentLignesLocalesCompanion documentLigneDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
RappelsClientsLocauxCompanion rappelClientDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
