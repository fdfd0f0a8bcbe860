#include "rapporteur_ratios.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// Prints, after the runs, the throughput of the change applier over that of
// raw prepared upserts of the same rows, for one page of 500 changes.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        rapporteur.afficherRatio("page de 500 changements (catalogue, stock, ventes de la societe)", "pageCouche",
                                 {"pageBrute"}, 0.5);
    });
}
