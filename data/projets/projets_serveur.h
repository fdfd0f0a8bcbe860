#pragma once

#include "data/tables/projets.h"
#include "data/tables/projets_taches.h"

class DonneesServeur;

// The server's project records (projects, their movements, tasks and task
// comments) as the partial rows that the synchronisation upserts: every
// column given, so that a key the server left out clears the stored value.

ProjetsLocauxCompanion projetDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
ProjetMouvementsLocauxCompanion projetMouvementDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
TachesLocalesCompanion tacheDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
TacheCommentairesLocauxCompanion tacheCommentaireDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
