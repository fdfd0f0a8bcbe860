#include "bench/rapporteur_ratios.h"

// Prints, after the runs, the time of a sale's validation against raw
// inserts of the rows it writes, and the day's first sale against the next.
int main(int argc, char **argv)
{
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        rapporteur.afficherRatioTemps("validation d'une vente de 20 lignes",
                                      "objectif <= 2, brut : les mêmes lignes insérées à la main en une transaction",
                                      "validerVente", {"insertionsBrutes/utf16", "insertionsBrutes/utf8"});
        rapporteur.afficherRatioTemps("première vente du jour / vente suivante, sur un historique de ventes",
                                      "objectif <= 2", "premiereVenteDuJour", {"venteSuivante"});
    });
}
