#include "gestion/textes_refus.h"

#include <gtest/gtest.h>

namespace {

enum class Essai
{
    premier,
    second,
    dernier,
};

constexpr TexteRefus<Essai> bonne[] = {
    {Essai::premier, "premier", "Premier refus."},
    {Essai::second, "second", "Second refus."},
    {Essai::dernier, "dernier", "Dernier refus."},
};
constexpr TexteRefus<Essai> desordre[] = {
    {Essai::second, "second", "Second refus."},
    {Essai::premier, "premier", "Premier refus."},
    {Essai::dernier, "dernier", "Dernier refus."},
};
constexpr TexteRefus<Essai> codePartage[] = {
    {Essai::premier, "introuvable", "Premier refus."},
    {Essai::second, "second", "Second refus."},
    {Essai::dernier, "introuvable", "Dernier refus."},
};
constexpr TexteRefus<Essai> incomplete[] = {
    {Essai::premier, "premier", "Premier refus."},
    {Essai::second, "second", "Second refus."},
};

} // namespace

// The check a refusals table passes at build time: every refusal once, in
// order, each under its own code.
TEST(TextesRefus, uneTableMalFormeeEstVue)
{
    EXPECT_TRUE(tableRefusBienFormee(bonne, Essai::dernier));
    EXPECT_FALSE(tableRefusBienFormee(desordre, Essai::dernier));
    EXPECT_FALSE(tableRefusBienFormee(codePartage, Essai::dernier));
    EXPECT_FALSE(tableRefusBienFormee(incomplete, Essai::dernier));
}

TEST(TextesRefus, leRefusPorteLeCodeEtLeTexteDeSaLigne)
{
    const GestionException refus = refusDeLaTable(bonne, Essai::second);
    EXPECT_EQ(refus.code(), QStringLiteral("second"));
    EXPECT_EQ(refus.message(), QStringLiteral("Second refus."));
}
