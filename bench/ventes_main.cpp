/*
 * Runs the registered benchmarks through lancerBancs, whose callback prints one ratio per table,
 * setting the layer's run against the two raw encodings, each found by its benchmark name.
 */
#include "bench/rapporteur_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>

int main(int argc, char **argv)
{
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        rapporteur.afficherRatio("ventes_societe_locales, insertion-ou-mise-à-jour en une transaction", "ventesCouche",
                      {"ventesBrut/utf16", "ventesBrut/utf8"});
        rapporteur.afficherRatio("vente_lignes_societe_locales, insertion-ou-mise-à-jour en une transaction",
                      "lignesCouche", {"lignesBrut/utf16", "lignesBrut/utf8"});
    });
}
