/*
 * Hashes single fields, optional or not, and mixes such hashes into a seed, where their order
 * counts.
 */
#pragma once

// What the generated table code needs, in one include.

#include "data/colonne.h"
#include "data/colonnes.h"
#include "data/description_table.h"
#include "data/ligne_resultat.h"
#include "data/positions_colonnes.h"
#include "data/table.h"
#include "data/type_colonne.h"
#include "data/valeur.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

template<class T>
size_t hacherChamp(const T &valeur)
{
    return qHash(valeur);
}

template<class T>
size_t hacherChamp(const std::optional<T> &valeur)
{
    // An empty optional hashes to 0; the + 1 keeps a present value whose own hash is 0 apart from
    // it.
    return valeur ? qHash(*valeur) + 1 : 0;
}

inline size_t combinerHash(size_t graine, size_t valeur)
{
    return graine ^ (valeur + 0x9e3779b97f4a7c15ULL + (graine << 6) + (graine >> 2));
}
