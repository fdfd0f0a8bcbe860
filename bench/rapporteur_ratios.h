#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The console report, which also keeps the real time per iteration of each
// benchmark, so that main can set the layer against the raw reference.
class RapporteurRatios : public benchmark::ConsoleReporter
{
public:
    RapporteurRatios();

    void ReportRuns(const std::vector<Run> &runs) override;

    // Seconds per iteration, the best of the repetitions; by name without the
    // iteration and time suffixes ("upsertCouche/vide", "commit/50").
    std::optional<double> secondesParIteration(const std::string &nom) const;
    // Seconds per iteration of each run, in the order they ran, of the
    // benchmarks registered as nom with a run number after "#"
    // ("chiffres/grande#3" is a run of "chiffres/grande").
    std::vector<double> essais(const std::string &nom) const;
    // The quickest of those that ran, with its seconds per iteration.
    std::optional<std::pair<std::string, double>> plusRapide(std::initializer_list<std::string> noms) const;
    // Prints the throughput of the layer over that of the fastest raw form.
    void afficherRatio(const char *cas, const std::string &couche, std::initializer_list<std::string> bruts,
                       double objectif = 0.80) const;
    // Prints the time of the layer over that of the fastest raw form, with
    // both times; objectif says what the figure is held to.
    void afficherRatioTemps(const char *cas, const char *objectif, const std::string &couche,
                            std::initializer_list<std::string> bruts) const;

private:
    std::map<std::string, double> _secondes;
    std::map<std::string, std::vector<double>> _essais;
};

// The main of a benchmark program: runs the benchmarks asked on the command
// line through the reporter, then hands it to bilan for the figures printed
// after them. Gives the program's exit status.
int lancerBancs(int argc, char **argv, const std::function<void(const RapporteurRatios &)> &bilan);
