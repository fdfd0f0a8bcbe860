#include "bench/rapporteur_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// Prints, after the runs, the time of a basket calculation against its
// target and the throughput of the layer's reads over raw prepared ones.
int main(int argc, char **argv)
{
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        if (const auto secondes = rapporteur.secondesParIteration("catalogueEtPanier"))
            std::printf("catalogue + panier de 30 lignes sur 500 promotions : %.2f ms (objectif < 16 ms)\n",
                        *secondes * 1000);
        rapporteur.afficherRatio("lecture du catalogue (promotions actives, produits, conditions)", "lectureCouche",
                                 {"lectureBrute/utf16", "lectureBrute/utf8"});
    });
}
