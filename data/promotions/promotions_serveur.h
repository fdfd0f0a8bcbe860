#pragma once

#include "data/tables/promotions.h"

class DonneesServeur;

// The server's promotions, their products and their conditions as the
// partial rows that the synchronisation upserts: every column given, so that
// a key the server left out clears the stored value.

// The reduction is an amount when "type_reduction" is "fixe", else a
// percentage in hundredths.
PromotionsLocalesCompanion promotionDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
PromotionProduitsLocauxCompanion promotionProduitDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
// The value is an amount for a "seuil_montant" condition, else a plain
// number rounded to a whole one.
PromotionConditionsLocalesCompanion promotionConditionDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
