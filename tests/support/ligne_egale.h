#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Compares generated rows through their JSON form, keyed by field: a mismatch
// names the fields that differ with both values, and nothing else.
//   EXPECT_TRUE(memeLigne(obtenue, attendue));
template<class Ligne>
std::string champsDifferents(const Ligne &obtenue, const Ligne &attendue)
{
    if (obtenue == attendue)
        return {};
    const auto gauche = obtenue.toJson();
    const auto droite = attendue.toJson();
    std::string ecarts;
    for (auto it = droite.begin(); it != droite.end(); ++it) {
        const auto trouve = gauche.find(it.key());
        const std::string valeur = trouve == gauche.end() ? "absent" : trouve->dump();
        if (trouve == gauche.end() || *trouve != it.value())
            ecarts += "\n  " + it.key() + " : " + valeur + " au lieu de " + it.value().dump();
    }
    if (ecarts.empty())
        ecarts = "\n  mêmes valeurs JSON, mais les lignes diffèrent : " + obtenue.toString().toStdString();
    return ecarts;
}

template<class Ligne>
testing::AssertionResult memeLigne(const Ligne &obtenue, const Ligne &attendue)
{
    const std::string ecarts = champsDifferents(obtenue, attendue);
    if (ecarts.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "champs différents :" << ecarts;
}

// The same, row by row, for two lists that must hold the same rows in order.
template<class Ligne>
testing::AssertionResult memesLignes(const std::vector<Ligne> &obtenues, const std::vector<Ligne> &attendues)
{
    if (obtenues.size() != attendues.size())
        return testing::AssertionFailure() << obtenues.size() << " lignes au lieu de " << attendues.size();
    std::string texte;
    for (size_t i = 0; i < attendues.size(); ++i) {
        const std::string ecarts = champsDifferents(obtenues[i], attendues[i]);
        if (!ecarts.empty())
            texte += "\nligne " + std::to_string(i) + " :" + ecarts;
    }
    if (texte.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "lignes différentes :" << texte;
}
