/*
 * Runs one engine case from its JSON texts and compares the lines, reductions and applications
 * that come out, then checks that no real number is left anywhere in the output.
 */
#include "tests/promotions/cas_moteur.h"

#include <gtest/gtest.h>

namespace {

using Json = CasMoteur::Json;

// The till takes amounts and quantities as integers only.
bool nombresEntiers(const Json &valeur)
{
    // The JSON type counts, not the value: 500.0 is refused although it is whole.
    if (valeur.is_number())
        return valeur.is_number_integer();
    if (!valeur.is_structured())
        return true;
    for (const Json &element : valeur) {
        if (!nombresEntiers(element))
            return false;
    }
    return true;
}

} // namespace

void verifier(const CasMoteur &cas)
{
    SCOPED_TRACE(cas.nom);
    const Json sortie
        = MoteurPromotions().appliquer(Json::parse(cas.lignes), Json::parse(cas.promotions), Json::parse(cas.contexte));

    const Json attendu = Json::parse(cas.attendu);
    // Stops here on a different size, since the loop below indexes the output lines by the
    // expected count.
    ASSERT_EQ(sortie.at("lignes").size(), attendu.size()) << sortie.at("lignes").dump();
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        const Json &ligne = sortie.at("lignes").at(i);
        for (auto cle = attendu[i].begin(); cle != attendu[i].end(); ++cle)
            EXPECT_EQ(ligne.at(cle.key()), cle.value()) << "ligne " << i << ", " << cle.key() << " : " << ligne.dump();
    }
    EXPECT_EQ(sortie.at("reductions"), Json::parse(cas.reductions));
    EXPECT_EQ(sortie.at("applications"), Json::parse(cas.applications));
    EXPECT_TRUE(nombresEntiers(sortie)) << sortie.dump();
}
