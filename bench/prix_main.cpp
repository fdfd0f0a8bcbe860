#include "bench/rapporteur_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// Prints, after the runs, the time of a basket's prices against its target
// and the layer's read of the rules against the raw query.
int main(int argc, char **argv)
{
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        if (const auto secondes = rapporteur.secondesParIteration("prixPanier"))
            std::printf("prix d'un panier de 30 lignes: %.3f ms (objectif < 16 ms)\n", *secondes * 1000);
        rapporteur.afficherRatio("règles de prix des produits d'un panier de 30 lignes", "reglesCouche",
                                 {"reglesBrut/utf16", "reglesBrut/utf8"});
    });
}
