#pragma once

#include "data/tables/resto_avoirs.h"
#include "data/tables/resto_commandes.h"
#include "data/tables/resto_commandes_clients.h"
#include "data/tables/resto_compositions.h"
#include "data/tables/resto_preparations.h"
#include "data/tables/resto_reservations.h"
#include "data/tables/resto_tables.h"

class DonneesServeur;

// The server's restaurant records as the partial rows that the
// synchronisation upserts, every column of the mapping given. An order's
// cree_le is the workstation's own and is never given, so an update keeps it.

MotifsAnnulationLocauxCompanion motifAnnulationDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
AvoirsRestoLocauxCompanion avoirRestoDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ReservationsLocalesCompanion reservationDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ReservationPaiementsLocauxCompanion reservationPaiementDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
PreparationsLocalesCompanion preparationDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
PreparationDetailsLocauxCompanion preparationDetailDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
TablesRestoLocalesCompanion tableRestoDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
CommandesRestoLocalesCompanion commandeRestoDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
CommandeRestoLignesLocalesCompanion commandeRestoLigneDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
CompositionsLocalesCompanion compositionDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
// A company record of "commandes_clients"; its lines kept as the JSON text
// that came, "[]" without lines.
CommandesClientsLocalesCompanion commandeClientDepuisServeur(const QString &uuid, const DonneesServeur &donnees);

// The server's deletes of the three parents remove their children as well,
// in the caller's transaction. Each returns the rows deleted, children
// included.
int supprimerReservationServeur(const ReservationsLocalesTable &reservations,
                                const ReservationPaiementsLocauxTable &paiements, const QString &uuid);
int supprimerPreparationServeur(const PreparationsLocalesTable &preparations,
                                const PreparationDetailsLocauxTable &details, const QString &uuid);
int supprimerCommandeRestoServeur(const CommandesRestoLocalesTable &commandes,
                                  const CommandeRestoLignesLocalesTable &lignes, const QString &uuid);
