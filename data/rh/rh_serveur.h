#pragma once

#include "data/tables/paie.h"
#include "data/tables/paie_bulletins.h"
#include "data/tables/rh.h"
#include "data/tables/rh_conges.h"

class DonneesServeur;

// The server's HR records (employees, pay terms, leave, attendance, payroll
// contributions, the income-tax scale, adjustments, payslips and their
// lines) as the partial rows that the synchronisation upserts: every column
// given, so that a key the server left out clears the stored value. Rates
// are kept in thousandths of a percent, amounts in minor units.

EmployesLocauxCompanion employeDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
RemunerationsLocalesCompanion remunerationDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
CongesLocauxCompanion congeDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
// The whole row, which RhPresences::appliquerServeur writes in place of the
// other rows of its employee and day.
PresenceLocale presenceDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
CotisationsLocalesCompanion cotisationDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
BaremesItsLocauxCompanion baremeItsDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
AjustementsPaieLocauxCompanion ajustementDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
BulletinsLocauxCompanion bulletinDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
BulletinLignesLocalesCompanion bulletinLigneDepuisServeur(const QString &uuid, const DonneesServeur &donnees);
