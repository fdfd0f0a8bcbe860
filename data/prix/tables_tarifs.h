#pragma once

#include "data/condition.h"
#include "data/tables/prix.h"

#include <vector>

class DonneesServeur;

// The pricing configuration, reference data from the server: its records as
// the pull writes them, and what the price resolution and the till read.
class TablesTarifs
{
public:
    // Every column present. An "actif" of false, 0, "0" or "false" switches
    // the row off; anything else, absent included, leaves it on.
    static ReglesPrixLocalesCompanion regleDepuisServeur(const QString &uuid, const DonneesServeur &lu);
    static CategoriesTarifairesLocalesCompanion categorieDepuisServeur(const QString &uuid,
                                                                       const DonneesServeur &lu);
    static ContextesVenteLocauxCompanion contexteDepuisServeur(const QString &uuid, const DonneesServeur &lu);

    // The active rules of these products.
    static Selection reglesActives(const ReglesPrixLocalesTable &regles, const std::vector<QString> &produitUuids);
    // The active contexts by label, for the basket-context chooser.
    static Selection contextesActifs(const ContextesVenteLocauxTable &contextes);
};
