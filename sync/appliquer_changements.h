#pragma once

#include "data/produits/recherche_produits.h"

#include <nlohmann/json.hpp>

class AppDatabase;

// What one page of server changes did.
struct ResultatChangements
{
    // Deletes and writes applied, those of the company history included.
    int appliques = 0;
    // Passed over because a pending operation writes their row (by uuid or
    // by natural key): the pull asks for them again once it is sent.
    int sautees = 0;
    // Passed over because their envelope or data could not be read; each one
    // is in the sync journal at level "erreur".
    int illisibles = 0;
};

// Writes one page of the server's changes, in order, inside the caller's
// transaction (it opens none, only a savepoint per change of several
// statements). A change of a table no one knows is passed over and not
// counted. A database error ends the call with that error. The products
// written reach the search index as one batch at the end, or wait for a
// later call's batch (the earlier parts of a page split into transactions).
ResultatChangements appliquerChangements(AppDatabase &base, const nlohmann::ordered_json &changements,
                                         RechercheProduits::FinLot fin = RechercheProduits::FinLot::indexes);
