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
    std::optional<double> meilleurBrut;
    std::string nomBrut;
    for (const auto &brut : bruts) {
        const auto secondes = rapporteur.secondesParIteration(brut);
        if (secondes && (!meilleurBrut || *secondes < *meilleurBrut)) {
            meilleurBrut = secondes;
            nomBrut = brut;
        }
    }
    if (!secondesCouche || !meilleurBrut)
        return;
    std::printf("ratio couche/brut (débit): %.2f (objectif >= 0.80)  [%s ; brut le plus rapide : %s]\n",
                *meilleurBrut / *secondesCouche, cas, nomBrut.c_str());
}

void afficherCoutNotification(const RapporteurRatios &rapporteur, const char *cas, const std::string &famille)
{
    const auto sans = rapporteur.secondesParIteration(famille + "/0");
    const auto avec = rapporteur.secondesParIteration(famille + "/50");
    if (!sans || !avec)
        return;
    std::printf("commit avec 50 requêtes surveillées : %.1f µs, sans : %.1f µs, écart : %+.1f µs  [%s]\n",
                *avec * 1e6, *sans * 1e6, (*avec - *sans) * 1e6, cas);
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
    afficherRatio(rapporteur, "table vide", "upsertCouche/vide", {"upsertBrut/utf16_vide", "upsertBrut/utf8_vide"});
    afficherRatio(rapporteur, "lignes existantes", "upsertCouche/existantes",
                  {"upsertBrut/utf16_existantes", "upsertBrut/utf8_existantes"});
    // The disk's flush varies by more than the notification costs, so the
    // commits that wait for it give no difference worth printing.
    afficherCoutNotification(rapporteur, "synchronous = OFF, journal en mémoire", "commit/sans_attente_disque");
    afficherCoutNotification(rapporteur, "aucune page écrite", "commit/aucune_page");
    benchmark::Shutdown();
    return 0;
}
