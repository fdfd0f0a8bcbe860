#pragma once

#include "base_de_donnees.h"

// The till's search index: a trigram index of the active products' labels and
// barcodes, keyed by the product's rowid. Triggers keep it in step with
// produits_locaux inside whatever transaction writes the products, so every
// road a product takes (the till, the pull, the first load, an undo, a reset)
// leaves it current.
namespace RechercheProduits {

// The index table's name, for a MATCH over it.
QString table();

// Creates the index and its triggers when missing and fills it from the
// products already there; a file that has them is left as it is.
void assurer(BaseDeDonnees &base);

} // namespace RechercheProduits
