/*
 * Looks up a written value by linear scan; the first match wins.
 */
#include "data/colonnes.h"

const ValeurEcrite *Colonnes::valeur(const QString &nom) const
{
    for (const auto &entree : _entrees) {
        if (entree.nom == nom)
            return &entree.valeur;
    }
    return nullptr;
}
