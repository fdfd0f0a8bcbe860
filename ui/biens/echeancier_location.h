#pragma once

#include "data/tables/biens_locations.h"
#include "documents/document_simple.h"
#include "domain/monnaie.h"

#include <QString>

#include <vector>

class AppDatabase;

// A lease's rent schedule as a printable document: the lease on top, one
// line per instalment with what is paid and left, and the totals.
DocumentSimple echeancierLocation(AppDatabase &db, const LocationBienLocale &location,
                                  const std::vector<EcheanceLoyerLocale> &echeances, const QString &bien,
                                  const QString &locataire, const Monnaie &monnaie);
