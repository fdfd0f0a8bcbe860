#include "bench/rapporteur_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// Prints, after the runs, the throughput of the layer over that of the
// fastest raw form for the creation of a 5,000-line inventory, the time of
// the service's creation, count and validation of one over that of the same
// rows written raw, and the time of the stock figures over that of the
// fastest raw query.
int main(int argc, char **argv)
{
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        const auto couche = rapporteur.secondesParIteration("inventaireCouche");
        const auto brut = rapporteur.plusRapide({"inventaireBrut/utf16", "inventaireBrut/utf8"});
        if (couche && brut)
            std::printf("ratio couche/brut (débit): %.2f  [inventaire de 5 000 lignes ; couche %.2f ms, brut le plus "
                        "rapide %.2f ms : %s]\n",
                        brut->second / *couche, *couche * 1e3, brut->second * 1e3, brut->first.c_str());
        rapporteur.afficherRatioTemps("inventaire de 5 000 lignes créé, compté et validé", "au plus 2",
                                      "inventaireValideService",
                                      {"inventaireValideBrut/utf16", "inventaireValideBrut/utf8"});
        rapporteur.afficherRatioTemps("valeur du stock", "au plus 1,5", "valeurCouche",
                                      {"valeurBrut/parProduit", "valeurBrut/groupee"});
        rapporteur.afficherRatioTemps("produits en alerte", "au plus 1,5", "alertesCouche",
                                      {"alertesBrut/parProduit", "alertesBrut/groupee"});
    });
}
