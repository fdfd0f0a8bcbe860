#pragma once

#include "data/tables/tresorerie.h"
#include "data/tables/tresorerie_mouvements.h"

class DonneesServeur;

// The server's treasury records (safes, counters, accounts, their movements,
// deposits and the operations waiting for a decision) as the partial rows
// that the company history upserts: every column given, so that a key the
// server left out clears the stored value. The movements and the pending
// operations of several server tables share one local table, each with the
// nature of its server table. A missing or unreadable creation time keeps
// the stored one; a new row takes the time of the pull.

CoffresLocauxCompanion coffreDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
GuichetsLocauxCompanion guichetDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ComptesTresorerieLocauxCompanion compteTresorerieDepuisServeur(const QString &uuid, const DonneesServeur &donnees);

MouvementsTresorerieLocauxCompanion mouvementCoffreDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
MouvementsTresorerieLocauxCompanion mouvementGuichetDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
MouvementsTresorerieLocauxCompanion mouvementCompteDepuisServeur(const QString &uuid, const DonneesServeur &donnees);

VersementsLocauxCompanion versementDepuisServeur(const QString &uuid, const DonneesServeur &donnees);

OperationsTresorerieAttenteLocalesCompanion operationCoffreEnAttenteDepuisServeur(const QString &uuid,
                                                                                  const DonneesServeur &donnees);
OperationsTresorerieAttenteLocalesCompanion operationCompteEnAttenteDepuisServeur(const QString &uuid,
                                                                                  const DonneesServeur &donnees);
