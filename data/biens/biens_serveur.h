#pragma once

#include "data/tables/biens.h"
#include "data/tables/biens_interventions.h"
#include "data/tables/biens_locations.h"
#include "data/tables/biens_proprietaires.h"
#include "data/tables/biens_reservations.h"
#include "data/tables/biens_ventes.h"

class DonneesServeur;

// The server's property records (properties, owners, payouts, interventions,
// sales, leases, drivers, reservations, rent instalments) as the partial rows
// that the synchronisation upserts: every column given, so that a key the
// server left out clears the stored value. Surfaces and commission rates are
// kept in hundredths, amounts in minor units.

BiensLocauxCompanion bienDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ProprietairesLocauxCompanion proprietaireDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ReversementsLocauxCompanion reversementDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
InterventionsBiensLocalesCompanion interventionDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
VentesBiensLocalesCompanion venteBienDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
LocationsBiensLocalesCompanion locationDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ChauffeursLocauxCompanion chauffeurDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ReservationsBiensLocalesCompanion reservationBienDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
EcheancesLoyerLocalesCompanion echeanceLoyerDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
