#include "rapporteur_ratios.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// Prints, after the runs, the throughput of the change applier over that of
// raw prepared upserts of the same rows, for one page of 500 changes.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RapporteurRatios rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    rapporteur.afficherRatio("page de 500 changements (catalogue, stock, ventes de la societe)", "pageCouche",
                             {"pageBrute"}, 0.5);
    benchmark::Shutdown();
    return 0;
}
