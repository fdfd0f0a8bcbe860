#pragma once

#include "data/donnees_serveur.h"
#include "sync/regle_table.h"

#include <QString>

class AppDatabase;

// The company history tables (sales, till sessions, treasury, accounting
// entries, inventory mandates, pricing, store stock, customer orders), as
// the history loader and the pull hand their records in. A delete removes
// the row of the uuid; any other record inserts or updates that row, every
// column given. False, with nothing done, for a table that is none of these.
// A value the mapping cannot convert throws DonneesServeur::codeRefus.
bool appliquerEnregistrementSociete(AppDatabase &base, const ConversionsServeur &conversions, const QString &table,
                                    const QString &uuid, bool estSuppression, const nlohmann::ordered_json &donnees);

// The rule of a company history table; none for another name.
const RegleTable *regleSociete(const QString &table);
