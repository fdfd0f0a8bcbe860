/*
 * Keeps one list of tiles, built by the first call.
 */
#include "ui/gestion/tuiles_gestion.h"

const std::vector<TuileGestion> &tuilesGestion()
{
    static const std::vector<TuileGestion> tuiles = tuilesInscrites();
    return tuiles;
}
