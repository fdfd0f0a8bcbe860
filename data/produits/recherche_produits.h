#pragma once

#include "data/base_de_donnees.h"

#include <functional>

// The till's search index: a trigram index of the active products' labels and
// barcodes, keyed by an order key that follows the labels' order, so that its
// matches come out already sorted. Triggers keep both in step with
// produits_locaux inside whatever transaction writes the products, so every
// road a product takes (the till, the pull, the first load, an undo, a reset)
// leaves it current.
namespace RechercheProduits {

// The index table's name, for a MATCH over it.
QString table();

// The table of order keys (cle, the index's rowid) and their products
// (produit, the product's rowid).
QString ordre();

// Runs the writes in a transaction whose products reach the trigram index
// together at its end, as one batch: what a pulled page writes.
void parLot(BaseDeDonnees &base, const std::function<void()> &ecritures);

// Creates the index and its triggers when missing and fills it from the
// products already there; a file that has them is left as it is.
void assurer(BaseDeDonnees &base);

} // namespace RechercheProduits
