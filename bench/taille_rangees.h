#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

class RapporteurRatios;
class SocieteTaille;

// The size table's measures and rows. A measure is registered with its runs:
// essaisTaille of each side, the empty company's and the large one's
// alternating, so that the machine's drift falls on both; a row gives each
// side's min / median / max over those runs. A file of its own declares its
// measures and its rows at load, in the order they run and print.

inline constexpr int essaisTaille = 5;

using SocieteTailleAcces = const SocieteTaille &(*)();
using MesureTaille = std::function<void(benchmark::State &, const SocieteTaille &)>;
using MesureSeule = std::function<void(benchmark::State &)>;
// The benchmark's settings (unit, iterations, arguments…), set on every run.
using ReglageBanc = std::function<void(benchmark::internal::Benchmark *)>;

// The series "<nom>/vide" and "<nom>/grande" (with "/<argument>" after them
// when the settings give arguments): seconds per iteration of each run.
bool mesurerSurLesDeux(const std::string &nom, MesureTaille mesure, ReglageBanc reglage = {});
// The series nom, for a measure with no empty side.
bool mesurerSeul(const std::string &nom, MesureSeule mesure, ReglageBanc reglage = {});

// A figure a run measures beyond its time, one value per run, into the
// series of that name.
void noterFigure(const std::string &nom, double valeur);

enum class UniteTaille { millisecondes, secondes, megaoctets };

// A row of the table: the series of each side (empty: none), the goal, and
// the ratio of the medians of grande over reference (vide when empty) with
// the words that say what it is ("du brut").
struct LigneTaille
{
    std::string libelle;
    std::string vide = {};
    std::string grande = {};
    std::string objectif = {};
    std::string reference = {};
    std::string rapport = {};
    UniteTaille unite = UniteTaille::millisecondes;
};
bool ajouterLigne(LigneTaille ligne);

void imprimerLignes(const RapporteurRatios &rapporteur);
