/*
 * Passes the command line to lancerBancs with a closure that is called once the runs are over. The
 * closure looks up timings by benchmark name and prints the basket's time in milliseconds, then
 * three ratios to hand-written queries. A benchmark that did not run, under a filter for instance,
 * has no timing, and the lines that need it are left out.
 */
#include "bench/rapporteur_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// Prints, after the runs, the time of a basket's recalculation against its
// target and against the raw queries it needs.
int main(int argc, char **argv)
{
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        if (const auto secondes = rapporteur.secondesParIteration("recalculPanier"))
            std::printf("recalcul d'un panier de 30 lignes (règles de prix et promotions) : %.2f ms (objectif < 16 ms)\n",
                        *secondes * 1000);
        // The divisor is the quicker of the two raw forms, which makes this the higher of the two
        // possible ratios.
        rapporteur.afficherRatioTemps("recalcul du panier", "objectif ≤ 2 : les requêtes qu'il lui faut, à la main",
                                      "recalculPanier", {"requetesBrutes/utf16", "requetesBrutes/utf8"});
        rapporteur.afficherRatioTemps("recalcul du panier, catalogue en cache",
                                      "sans objectif : les mêmes requêtes sans le catalogue", "recalculPanier",
                                      {"requetesBrutes/utf8_sans_catalogue"});
        rapporteur.afficherRatioTemps("recalcul après un changement de promotion",
                                      "sans objectif : les requêtes qu'il lui faut, à la main", "recalculApresPromotion",
                                      {"requetesBrutes/utf16", "requetesBrutes/utf8"});
    });
}
