#include "bench/rapporteur_ratios.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// Prints, after the runs, the throughput of the change applier over that of
// raw prepared upserts of the same rows, for one page of 500 changes, and
// that page's time on a full company over its time on an empty one.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        rapporteur.afficherRatio("page de 500 changements (catalogue, stock, ventes de la societe)", "pageCouche",
                                 {"pageBrute"}, 0.5);
        rapporteur.afficherRatioTemps("page de 500 changements, société remplie / société vide",
                                      "objectif <= 1.2, sans écouteur", "pageSurSociete/1/0", {"pageSurSociete/0/0"});
        rapporteur.afficherRatioTemps("page de 500 changements, société remplie / société vide, pages ouvertes",
                                      "objectif <= 1.2, écouteurs avertis en fin de réception", "pageSurSociete/1/2",
                                      {"pageSurSociete/0/2"});
    });
}
