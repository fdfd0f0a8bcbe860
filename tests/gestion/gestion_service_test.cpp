#include "gestion_service.h"

#include <gtest/gtest.h>

TEST(Vide, donneLeTexteSansSesBlancsOuRien)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> texte;
        std::optional<QString> attendu;
    };
    const Cas cas[] = {
        {"rien", std::nullopt, std::nullopt},
        {"texte vide", QString(), std::nullopt},
        {"blancs seuls", QStringLiteral("   "), std::nullopt},
        {"tabulation et retour", QStringLiteral("\t\n "), std::nullopt},
        {"blancs autour, blanc interieur garde", QStringLiteral("  a b  "), QStringLiteral("a b")},
        {"deja propre", QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(GestionService::_vide(c.texte), c.attendu);
    }
}
