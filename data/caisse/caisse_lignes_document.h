#pragma once

#include "data/tables/caisse.h"

#include <vector>

// The lines document of a parked basket (the column lignes_json): one JSON
// array without white space between tokens, each element the row JSON of a
// basket line with its nine keys in column order.
class LignesPanierDocument
{
public:
    static QString encoder(const std::vector<PanierLigneLocale> &lignes);
    // The lines in array order. Refused as a whole ("json_invalide") when the
    // text is not JSON or not an array, or an element is not a basket line:
    // not an object, a required key missing or null, a value of another type.
    static std::vector<PanierLigneLocale> decoder(const QString &document);
};
