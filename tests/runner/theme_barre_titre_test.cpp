/*
 * Checks how barreTitreSombre maps the appsUseLightTheme value: 0 gives a dark title bar, any
 * other number tried a light one, and an absent value gives no answer, which differs from false.
 */
#include "runner/theme_barre_titre.h"

#include <gtest/gtest.h>

TEST(ThemeBarreTitre, sombreSeulementQuandLesApplicationsSontEnModeSombre)
{
    struct Cas
    {
        const char *nom;
        std::optional<std::uint32_t> appsUseLightTheme;
        std::optional<bool> sombre;
    };
    const Cas cas[] = {
        {"0 : applications sombres", 0, true},
        {"1 : applications claires", 1, false},
        {"toute autre valeur est claire", 2, false},
        {"valeur absente ou illisible : rien n'est change", std::nullopt, std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(barreTitreSombre(c.appsUseLightTheme), c.sombre);
    }
}
