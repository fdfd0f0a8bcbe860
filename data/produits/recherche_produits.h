#pragma once

#include "data/base_de_donnees.h"

#include <QStringList>

#include <functional>
#include <optional>

// The products' search index: a trigram index of the active products' labels
// and barcodes, and beside it an index of their one- and two-letter pieces
// for the searches too short for trigrams, both keyed by an order key that
// follows the labels' order, so that their matches come out already sorted.
// Triggers keep them in step with produits_locaux inside whatever transaction
// writes the products, so every road a product takes (the till, the pull, the
// first load, an undo, a reset) leaves them current.
namespace RechercheProduits {

// The trigram index table's name.
QString table();

// The words of a search: the runs between white space.
QStringList mots(const QString &texte);

// What one of the two indexes can look for: every piece of the words between
// the wildcards "%" and "_", each a quoted phrase, all of them required. The
// trigram index takes the pieces of three characters or more; when there are
// none, the short index takes those of one or two. Both fold more letters
// than LIKE or a lower-case comparison does: what they give is checked again.
struct Correspondance
{
    QString table;
    QString motif;
};
std::optional<Correspondance> correspondance(const QStringList &mots);

// The FROM clause that walks the matches of one index in label order: the
// index (ordered by its rowid), the order keys as o, then produits_locaux.
QString parcours(const Correspondance &correspondance);

// The table of order keys (cle, the index's rowid) and their products
// (produit, the product's rowid).
QString ordre();

// The keys lie strictly between 0 and finOrdre; a key past either end of the
// order sits at least pasOrdre beyond it.
constexpr qint64 finOrdre = qint64(1) << 61;
constexpr qint64 pasOrdre = qint64(1) << 32;

// Where a batch's products are at its end.
enum class FinLot {
    // In the indexes, with those earlier batches left queued.
    indexes,
    // Still queued, for indexerEnFile or a later batch: a page written in
    // several transactions writes its segments of the indexes after its
    // changes, a few at a time. Until then the searches miss them, and
    // nothing else: what the indexes give is checked again against the
    // products.
    enFile,
};

// Writes the rows of both indexes for the lowest nombre of the queued keys
// (all of them for -1), in the caller's transaction and outside a batch.
struct EnFile
{
    qint64 indexees = 0;
    qint64 restantes = 0;
};
EnFile indexerEnFile(BaseDeDonnees &base, qint64 nombre);

// Runs the writes in a transaction whose products reach the trigram index
// together at its end, as one batch: what a pulled page writes.
void parLot(BaseDeDonnees &base, const std::function<void()> &ecritures, FinLot fin = FinLot::indexes);

// Creates the index and its triggers when missing and fills it from the
// products already there; a file that has them is left as it is.
void assurer(BaseDeDonnees &base);

} // namespace RechercheProduits
