/*
 * Collects the timings of the benchmarks as the library reports them, then compares them by name.
 * ReportRuns fills two maps, one with the best time of each benchmark and one with every run in
 * order; the other methods only read them. lancerBancs ties the steps together: parse the command
 * line, run, then pass the filled reporter to the caller's closure.
 */
#include "bench/rapporteur_ratios.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

// "pagePull/grande#2/500" is a run of "pagePull/grande/500".
std::string sansNumeroEssai(const std::string &nom)
{
    const auto diese = nom.find('#');
    if (diese == std::string::npos)
        return nom;
    // With "commit#12" nothing follows the digits, so fin is npos and the result is "commit". With
    // a suffix such as "/500", what follows the number is kept.
    const auto fin = nom.find_first_not_of("0123456789", diese + 1);
    return nom.substr(0, diese) + (fin == std::string::npos ? "" : nom.substr(fin));
}

} // namespace

// Colours only on a terminal, so that a report piped to a file stays plain.
RapporteurRatios::RapporteurRatios() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

void RapporteurRatios::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const auto &run : runs) {
        // Aggregates such as the mean or the median would be counted as runs, and zero iterations
        // would make the division below meaningless.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
            continue;
        const std::string nom = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        const double secondes = run.real_accumulated_time / double(run.iterations);
        // emplace leaves an existing entry alone and returns its position, so later runs only
        // lower it. Runs of 4, 3 and 5 ms leave 3 ms here, while _essais keeps all three.
        const auto [position, nouveau] = _secondes.emplace(nom, secondes);
        if (!nouveau)
            position->second = std::min(position->second, secondes);
        _essais[sansNumeroEssai(nom)].push_back(secondes);
    }
}

std::vector<double> RapporteurRatios::essais(const std::string &nom) const
{
    const auto trouve = _essais.find(nom);
    return trouve == _essais.end() ? std::vector<double>() : trouve->second;
}

std::optional<double> RapporteurRatios::secondesParIteration(const std::string &nom) const
{
    const auto trouve = _secondes.find(nom);
    if (trouve == _secondes.end())
        return std::nullopt;
    return trouve->second;
}

std::optional<std::pair<std::string, double>> RapporteurRatios::plusRapide(std::initializer_list<std::string> noms) const
{
    std::optional<std::pair<std::string, double>> meilleur;
    for (const auto &nom : noms) {
        const auto secondes = secondesParIteration(nom);
        // Names without a timing are skipped; on a tie the first one listed stays.
        if (secondes && (!meilleur || *secondes < meilleur->second))
            meilleur = std::pair(nom, *secondes);
    }
    return meilleur;
}

void RapporteurRatios::afficherRatio(const char *cas, const std::string &couche,
                                     std::initializer_list<std::string> bruts, double objectif) const
{
    const auto secondesCouche = secondesParIteration(couche);
    const auto brut = plusRapide(bruts);
    if (!secondesCouche || !brut)
        return;
    // Throughput is the inverse of time, hence raw over layer: 8 ms raw against 10 ms for the
    // layer gives 0.80.
    std::printf("ratio couche/brut (débit): %.2f (objectif >= %.2f)  [%s ; brut le plus rapide : %s]\n",
                brut->second / *secondesCouche, objectif, cas, brut->first.c_str());
}

void RapporteurRatios::afficherRatioTemps(const char *cas, const char *objectif, const std::string &couche,
                                          std::initializer_list<std::string> bruts) const
{
    const auto secondesCouche = secondesParIteration(couche);
    const auto brut = plusRapide(bruts);
    if (!secondesCouche || !brut)
        return;
    // The inverse of afficherRatio: the same 10 ms against 8 ms gives 1.25 here, and lower is
    // better.
    std::printf("%s couche/brut (temps): %.2f (%s)  [couche %.2f µs, brut le plus rapide %.2f µs : %s]\n", cas,
                *secondesCouche / brut->second, objectif, *secondesCouche * 1e6, brut->second * 1e6,
                brut->first.c_str());
}

int lancerBancs(int argc, char **argv, const std::function<void(const RapporteurRatios &)> &bilan)
{
    // Initialize removes the options it knows from argv, so whatever is left is reported as
    // unrecognized and ends the program before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RapporteurRatios rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    std::printf("\n");
    bilan(rapporteur);
    benchmark::Shutdown();
    return 0;
}
