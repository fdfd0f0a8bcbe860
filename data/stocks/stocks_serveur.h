#pragma once

#include "data/tables/stocks.h"

class DonneesServeur;

// The server's records of stock per store ("stock_magasins", company
// history), stock movements ("mouvements_stock") and markdowns
// ("demarques") as the partial rows that the synchronisation upserts: every
// column given, so that a key the server left out clears the stored value.

StocksMagasinsLocauxCompanion stockMagasinDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
MouvementsServeurLocauxCompanion mouvementServeurDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
DemarquesLocalesCompanion demarqueDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
