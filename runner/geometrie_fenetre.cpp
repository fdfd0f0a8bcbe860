/*
 * Scales the main window's logical rectangle to physical pixels.
 */
#include "runner/geometrie_fenetre.h"

RectangleFenetre geometrieFenetre(unsigned int dpi)
{
    // At 120 DPI the scale is 1.25: x 10 gives 12.5, cut to 12, and the width 1280 gives 1600.
    const double echelle = dpi / 96.0;
    const auto physique = [echelle](int logique) { return static_cast<int>(logique * echelle); };
    return {physique(geometrieLogique.x), physique(geometrieLogique.y), physique(geometrieLogique.largeur),
            physique(geometrieLogique.hauteur)};
}
