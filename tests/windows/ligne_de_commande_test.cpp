/*
 * Checks how the runner splits a command line into UTF-8 arguments, first on fixed lines handed
 * straight to the splitter, then in a real process. In the second case the probe program prints
 * its own arguments as hexadecimal, one per line, and the test decodes them before comparing, so
 * accents and backslashes cross the pipe as plain digits.
 */
#include "tests/windows/processus.h"

#include "runner/windows/ligne_de_commande.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

struct CasLigne
{
    const char *nom;
    std::wstring ligne;
    Arguments attendus;
};

// CommandLineToArgvW's rules: quotes group and vanish, 2n backslashes before
// a quote are n backslashes, 2n+1 are n and a literal quote, other
// backslashes stay as they are; the program name is dropped.
const CasLigne casLignes[] = {
    {"programme seul", L"orvantis.exe", {}},
    {"simple et entre guillemets", L"orvantis.exe simple \"avec espace\"", {"simple", "avec espace"}},
    {"programme entre guillemets", L"\"C:\\Program Files\\Orvantis\\orvantis.exe\" --langue en", {"--langue", "en"}},
    {"barres obliques sans guillemet", L"orvantis.exe C:\\dossier\\fichier a\\\\b", {"C:\\dossier\\fichier", "a\\\\b"}},
    {"dossier fini par une barre", L"orvantis.exe \"C:\\Mes donnees\\\\\" suite", {"C:\\Mes donnees\\", "suite"}},
    {"guillemet echappe", L"orvantis.exe a\\\"b \"c\\\"d\"", {"a\"b", "c\"d"}},
    {"accents et hors du plan de base", L"orvantis.exe Caf\u00e9 \"r\u00e9sum\u00e9 \u20ac\" \U0001F600",
     {"Caf\xc3\xa9", "r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac", "\xf0\x9f\x98\x80"}},
    {"argument vide entre guillemets", L"orvantis.exe \"\" fin", {"", "fin"}},
};

TEST(LigneDeCommande, DecoupeEtConvertitCommeWindows)
{
    for (const CasLigne &cas : casLignes)
        EXPECT_EQ(argumentsDeLaLigne(cas.ligne.c_str()), cas.attendus) << cas.nom;
}

// A lone surrogate has no UTF-8 form. Its argument becomes empty instead of vanishing, so those
// after it keep their positions.
TEST(LigneDeCommande, UnArgumentInvalideGardeSaPlaceVide)
{
    std::wstring ligne = L"orvantis.exe avant X apres";
    // The search is case-sensitive, so it finds the argument and not the x of ".exe".
    ligne[ligne.find(L'X')] = static_cast<wchar_t>(0xD800);
    EXPECT_EQ(argumentsDeLaLigne(ligne.c_str()), (Arguments{"avant", "", "apres"}));
}

Arguments lignesHexadecimales(const std::string &sortie)
{
    Arguments arguments;
    std::size_t debut = 0;
    for (std::size_t fin; (fin = sortie.find('\n', debut)) != std::string::npos; debut = fin + 1) {
        std::string argument;
        // Lines end in \r\n, and the bound i + 1 < fin leaves the \r out: for "6162\r\n", fin is
        // 5, so i takes 0 and 2 and gives "ab". An empty argument is a bare "\r\n" and gives an
        // empty string.
        for (std::size_t i = debut; i + 1 < fin; i += 2)
            argument.push_back(static_cast<char>(std::stoi(sortie.substr(i, 2), nullptr, 16)));
        arguments.push_back(argument);
    }
    return arguments;
}

// The process's own command line, as the system handed it to the program.
TEST(LigneDeCommande, LeProgrammeLitSaPropreLigne)
{
    // The last argument reaches the system as "fin\\" in quotes; the two backslashes before the
    // closing quote count as one. The mode word comes back as the first argument, since only the
    // program name is dropped.
    const ResultatProcessus resultat =
        lancer(sondeEntreGuillemets() + L" arguments \"avec espace\" Caf\u00e9 \"fin\\\\\"");
    ASSERT_EQ(resultat.code, 0u) << resultat.erreur;
    EXPECT_EQ(lignesHexadecimales(resultat.sortie), (Arguments{"arguments", "avec espace", "Caf\xc3\xa9", "fin\\"}));
}

} // namespace
