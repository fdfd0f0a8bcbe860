#include "rapporteur_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>

namespace {

// Throughput of the layer over that of the fastest raw form.
void afficherRatio(const RapporteurRatios &rapporteur, const char *cas, const std::string &couche,
                   std::initializer_list<std::string> bruts)
{
    const auto secondesCouche = rapporteur.secondesParIteration(couche);
    const auto brut = rapporteur.plusRapide(bruts);
    if (!secondesCouche || !brut)
        return;
    std::printf("ratio couche/brut (débit): %.2f (objectif >= 0.80)  [%s ; brut le plus rapide : %s]\n",
                brut->second / *secondesCouche, cas, brut->first.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RapporteurRatios rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    std::printf("\n");
    afficherRatio(rapporteur, "ventes_societe_locales, insertion-ou-mise-à-jour en une transaction", "ventesCouche",
                  {"ventesBrut/utf16", "ventesBrut/utf8"});
    afficherRatio(rapporteur, "vente_lignes_societe_locales, insertion-ou-mise-à-jour en une transaction",
                  "lignesCouche", {"lignesBrut/utf16", "lignesBrut/utf8"});
    benchmark::Shutdown();
    return 0;
}
