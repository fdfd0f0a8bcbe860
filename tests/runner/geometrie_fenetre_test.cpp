/*
 * Checks that a window's origin and size are scaled by dpi / 96 and cut to whole pixels.
 */
#include "runner/geometrie_fenetre.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this operator through the type's own namespace and uses it in failure messages.
static std::ostream &operator<<(std::ostream &flux, const RectangleFenetre &r)
{
    return flux << "(" << r.x << ", " << r.y << ") " << r.largeur << " x " << r.hauteur;
}

TEST(GeometrieFenetre, origineEtTailleMisesALEchelleDuMoniteurEtTronquees)
{
    struct Cas
    {
        const char *nom;
        unsigned int dpi;
        RectangleFenetre attendu;
    };
    // At 120 dpi, 1280 * 120 / 96 gives 1600.
    const Cas cas[] = {
        {"100 %", 96, {10, 10, 1280, 720}},
        {"125 % : 12,5 tronque a 12", 120, {12, 12, 1600, 900}},
        {"150 %", 144, {15, 15, 1920, 1080}},
        {"200 %", 192, {20, 20, 2560, 1440}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(geometrieFenetre(c.dpi), c.attendu);
    }
}
