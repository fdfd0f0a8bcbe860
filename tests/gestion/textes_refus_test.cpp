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

// The checks a refusals table passes at build time: every refusal once, in
// order; and, where asked, each under its own code.
TEST(TextesRefus, uneTableMalFormeeEstVue)
{
    EXPECT_TRUE(tableRefusComplete(bonne, Essai::dernier));
    EXPECT_TRUE(codesDistincts(bonne));
    EXPECT_FALSE(tableRefusComplete(desordre, Essai::dernier));
    EXPECT_TRUE(tableRefusComplete(codePartage, Essai::dernier));
    EXPECT_FALSE(codesDistincts(codePartage));
    EXPECT_FALSE(tableRefusComplete(incomplete, Essai::dernier));
}

TEST(TextesRefus, leRefusPorteLeCodeEtLeTexteDeSaLigne)
{
    const GestionException refus = refusDeLaTable(bonne, Essai::second);
    EXPECT_EQ(refus.code(), QStringLiteral("second"));
    EXPECT_EQ(refus.message(), QStringLiteral("Second refus."));
}

// Arguments fill the text in one pass: an argument holding "%2" stays as
// typed instead of taking the next one.
TEST(TextesRefus, lesArgumentsRemplissentLeTexteEnUnePasse)
{
    EXPECT_EQ(refusDeLigne("c", "De %1 à %2.", {QStringLiteral("A %2"), QStringLiteral("B")}).message(),
              QStringLiteral("De A %2 à B."));
    EXPECT_EQ(refusDeLigne("c", "Sans argument : 100 %.", {}).message(), QStringLiteral("Sans argument : 100 %."));
}
