#pragma once

#include "data/base_de_donnees.h"

// Spreads the search order's keys evenly over the middle half of their range,
// a few at a time. Products that reach the order in no label order (a first
// load, the till's new articles) leave their keys within a narrow span, where
// the room between two of them runs out fast: a run of new labels at one
// place then made a single insert renumber tens of thousands of keys under
// the write lock. Spread, a million products leave 2^39 between two keys.
namespace EtalementOrdre {

// The table of the spreading in progress, one row while there is one.
QString table();

struct Etape
{
    // Keys moved, or written into the search indexes.
    qint64 travail = 0;
    bool finie = false;
};

// One step of the spreading, in the caller's transaction: the keys queued
// for the indexes first, nombre of them, then the next nombre keys moved.
// With none in progress, one starts when the keys lie closer on average than
// the step by which the order's ends move; else it is finished.
Etape etape(BaseDeDonnees &base, qint64 nombre);

} // namespace EtalementOrdre
