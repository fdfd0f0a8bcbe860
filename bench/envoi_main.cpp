/*
 * Runs the push benchmarks inside a Qt application, then turns their seconds per iteration into
 * operations per second: 0.5 s for 2,000 operations gives 4000.
 */
#include "bench/envoi_bench.h"
#include "bench/rapporteur_ratios.h"

#include "core/api_v1.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

// Prints, after the runs, the push's throughput beside that of the bare round
// trips, and the commits each batch cost.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int code = lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        const auto envoi = rapporteur.secondesParIteration("envoi2000");
        const auto bruts = rapporteur.secondesParIteration("allersRetours2000");
        // Empty when there is no such run, for example when a filter left it out; the line is then
        // not printed.
        if (envoi)
            std::printf("envoi de 2000 opérations : %.0f opérations/s, %.2f commits par lot (objectif <= 2)\n",
                        2000 / *envoi, commitsParLotMesures());
        if (bruts)
            std::printf("allers-retours HTTP seuls : %.0f opérations/s\n", 2000 / *bruts);
        rapporteur.afficherRatioTemps("envoi", "coût de l'envoi sur celui des allers-retours", "envoi2000",
                                      {"allersRetours2000"});
    });
    // Done while the application still exists, which is why the exit code is kept aside first.
    ApiV1::laisserFinir(std::chrono::seconds(5));
    return code;
}
