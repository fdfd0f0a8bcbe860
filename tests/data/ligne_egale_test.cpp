/*
 * Checks that memeLigne and memesLignes accept equal rows and, on a mismatch, tell just what
 * differs. The tests start from one reference article, change chosen fields and read the text of
 * the result. A list of another size is told by its size alone, while lists of the same size name
 * the rank of the row that differs.
 */
#include "tests/support/ligne_egale.h"
#include "tests/data/tables/essai.h"

#include <gmock/gmock.h>

namespace {

const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);

// Passing champs replaces the whole default set, not single fields, so a test that wants one
// change copies the fields of a finished article.
ArticleEssai article(ArticleEssai::Champs champs = {.uuid = "a1",
                                                    .libelle = "Riz",
                                                    .statut = "actif",
                                                    .quantiteMilli = 1000,
                                                    .prixMineur = 2500,
                                                    .taux = 1.0,
                                                    .gestionStock = true,
                                                    .creeLe = instant})
{
    return ArticleEssai(std::move(champs));
}

// Returns a copy, because message() points into a result that may be a temporary, gone before the
// text is read, as with ecart below.
std::string message(const testing::AssertionResult &resultat)
{
    return resultat.message();
}

} // namespace

// A mismatch names each differing field with both values, and no other field.
TEST(LigneEgale, unEcartNeNommeQueLesChampsQuiDifferent)
{
    struct Cas
    {
        const char *nom;
        std::function<void(ArticleEssai::Champs &)> changer;
        std::vector<std::string> nommes;
    };
    const Cas cas[] = {
        {"un entier", [](auto &c) { c.prixMineur = 2600; }, {"prixMineur : 2600 au lieu de 2500"}},
        {"un null contre une valeur", [](auto &c) { c.motif = "casse"; }, {"motif : \"casse\" au lieu de null"}},
        {"deux champs", [](auto &c) { c.libelle = "Mil"; c.gestionStock = false; },
         {"libelle : \"Mil\" au lieu de \"Riz\"", "gestionStock : false au lieu de true"}},
    };
    const ArticleEssai attendu = article();
    EXPECT_TRUE(memeLigne(attendu, article()));
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A copy, so that attendu keeps its reference values for the next case.
        auto champs = attendu.champs();
        c.changer(champs);
        const auto resultat = memeLigne(ArticleEssai(champs), attendu);
        ASSERT_FALSE(resultat);
        const std::string texte = message(resultat);
        for (const auto &nomme : c.nommes)
            EXPECT_THAT(texte, testing::HasSubstr(nomme));
        // One line break per differing field: the two-field case must count 2, so a field wrongly
        // reported shows up even though no case names it.
        EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), std::ptrdiff_t(c.nommes.size())) << texte;
        EXPECT_THAT(texte, testing::Not(testing::HasSubstr("uuid")));
    }
}

TEST(LigneEgale, deuxListesSeComparentRangParRang)
{
    auto autre = article().champs();
    autre.uuid = "a2";
    const std::vector<ArticleEssai> attendues{article(), ArticleEssai(autre)};
    EXPECT_TRUE(memesLignes(attendues, attendues));

    EXPECT_EQ(message(memesLignes(std::vector{article()}, attendues)), "1 lignes au lieu de 2");

    // Only note differs from the second expected row, so the text must name rank 1, counted from
    // 0.
    auto modifiee = autre;
    modifiee.note = 3;
    const std::string ecart = message(memesLignes(std::vector{article(), ArticleEssai(modifiee)}, attendues));
    EXPECT_THAT(ecart, testing::HasSubstr("ligne 1 :\n  note : 3 au lieu de null"));
    EXPECT_THAT(ecart, testing::Not(testing::HasSubstr("ligne 0")));
}
