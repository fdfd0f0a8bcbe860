#pragma once

#include "data/condition.h"
#include "data/tables/fidelite.h"

class DonneesServeur;

// The loyalty programme: its settings row, at most one (read with
// lireLigneUnique; the pull writes it with remplacerLigneUnique), its tiers,
// and the rewards and point movements that only the pull writes. The
// server's keys are the column names, but for "montant_par_point"; its point
// counts and thresholds are whole JSON numbers, anything else is refused.
class ProgrammeFidelite
{
public:
    // Every column present, with the table's fallbacks applied here. The
    // programme is on only when the server says so.
    static ParametresFideliteLocauxCompanion parametresDepuisServeur(const QString &uuid,
                                                                     const DonneesServeur &lu);
    // The value is a percentage in hundredths for "reduction_pourcentage",
    // an amount in minor units for any other kind, null when none is sent.
    static PaliersFideliteLocauxCompanion palierDepuisServeur(const QString &uuid, const DonneesServeur &lu);
    static ClientRecompensesLocalesCompanion recompenseDepuisServeur(const QString &uuid,
                                                                     const DonneesServeur &lu);
    static MouvementsPointsLocauxCompanion mouvementDepuisServeur(const QString &uuid,
                                                                  const DonneesServeur &lu);

    // Every tier, smallest threshold first.
    static Selection paliers(const PaliersFideliteLocauxTable &paliers);
    // The active tier with the smallest threshold above the balance.
    static Selection palierSuivant(const PaliersFideliteLocauxTable &paliers, qint64 solde);
    // Newest first by the server's date text; undated ones last.
    static Selection recompensesDuClient(const ClientRecompensesLocalesTable &recompenses, const QString &clientUuid);
    // The 50 latest, newest first by the server's date text; undated ones last.
    static Selection mouvementsDuClient(const MouvementsPointsLocauxTable &mouvements, const QString &clientUuid);
};
