/*
 * Benchmarks and table rows are registered here while the program loads, and joined by series name
 * once the runs are over. A series is either the values noted by a benchmark or the run times
 * collected by the reporter; each is sorted, then reduced to min, median and max. Notes and rows
 * sit in two lists private to this file, with no lock around them.
 */
#include "bench/taille_rangees.h"

#include "bench/rapporteur_ratios.h"
#include "bench/taille_societe.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// A local static is built on first use, so a registration made during another file's static
// initialisation finds it ready, whatever the order in which the files are initialised. The row
// list below relies on the same rule.
std::map<std::string, std::vector<double>> &figures()
{
    static std::map<std::string, std::vector<double>> series;
    return series;
}

std::vector<LigneTaille> &lignes()
{
    static std::vector<LigneTaille> liste;
    return liste;
}

// The run's number goes after "#", which the reporter takes off to gather a
// series.
std::string nomEssai(const std::string &nom, int essai)
{
    return nom + '#' + std::to_string(essai);
}

// Calling an empty std::function throws, and the settings are empty by default.
void regler(benchmark::internal::Benchmark *banc, const ReglageBanc &reglage)
{
    if (reglage)
        reglage(banc);
}

// Noted values win over the reporter's runs of the same name. The result is sorted ascending,
// which the median and the min and max cells depend on.
std::vector<double> serie(const RapporteurRatios &rapporteur, const std::string &nom)
{
    const auto notee = figures().find(nom);
    std::vector<double> valeurs = notee != figures().end() ? notee->second : rapporteur.essais(nom);
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs;
}

// Needs a sorted, non-empty series: at zero elements, n / 2 - 1 would wrap around. Callers test
// for emptiness first. The values 1, 2, 4, 8 give (2 + 4) / 2 = 3.
double mediane(const std::vector<double> &triees)
{
    const std::size_t n = triees.size();
    return n % 2 == 1 ? triees[n / 2] : (triees[n / 2 - 1] + triees[n / 2]) / 2;
}

std::string nombre(double valeur, UniteTaille unite)
{
    char texte[32];
    switch (unite) {
    case UniteTaille::millisecondes:
        std::snprintf(texte, sizeof texte, valeur < 0.01 ? "%.2f" : "%.1f", valeur * 1000);
        break;
    case UniteTaille::secondes:
        std::snprintf(texte, sizeof texte, "%.2f", valeur);
        break;
    case UniteTaille::megaoctets:
        std::snprintf(texte, sizeof texte, "%.0f", valeur);
        break;
    }
    return texte;
}

const char *symbole(UniteTaille unite)
{
    switch (unite) {
    case UniteTaille::millisecondes:
        return "ms";
    case UniteTaille::secondes:
        return "s";
    case UniteTaille::megaoctets:
        return "Mo";
    }
    return "";
}

// Runs of 0.010, 0.012 and 0.020 s print as "10.0 / 12.0 / 20.0 ms (3)", the last number being the
// count of values.
std::string cellule(const std::vector<double> &triees, UniteTaille unite)
{
    if (triees.empty())
        return "—";
    return nombre(triees.front(), unite) + " / " + nombre(mediane(triees), unite) + " / "
           + nombre(triees.back(), unite) + ' ' + symbole(unite) + " (" + std::to_string(triees.size()) + ")";
}

void imprimer(const std::string &a, const std::string &b, const std::string &c, const std::string &d,
              const std::string &e)
{
    std::printf("| %s | %s | %s | %s | %s |\n", a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
}

} // namespace

bool mesurerSurLesDeux(const std::string &nom, MesureTaille mesure, ReglageBanc reglage)
{
    // The run number is the outer loop, so registration goes vide#1, grande#1, vide#2 and so on;
    // swapping the loops would group each side's runs together.
    for (int essai = 1; essai <= essaisTaille; ++essai) {
        for (const auto &[cote, societe] : {std::pair("vide", &SocieteTaille::vide),
                                            std::pair("grande", &SocieteTaille::grande)}) {
            regler(benchmark::RegisterBenchmark(nomEssai(nom + '/' + cote, essai).c_str(),
                                                [mesure, societe](benchmark::State &state) {
                                                    // The company is asked for inside the run, not at
                                                    // registration, so loading the program does not call
                                                    // its accessor.
                                                    mesure(state, societe());
                                                }),
                   reglage);
        }
    }
    // The constant result lets a namespace-scope variable be initialised by this call, which is
    // how it runs at load.
    return true;
}

bool mesurerSeul(const std::string &nom, MesureSeule mesure, ReglageBanc reglage)
{
    for (int essai = 1; essai <= essaisTaille; ++essai)
        regler(benchmark::RegisterBenchmark(nomEssai(nom, essai).c_str(), mesure), reglage);
    return true;
}

void noterFigure(const std::string &nom, double valeur)
{
    figures()[nom].push_back(valeur);
}

bool ajouterLigne(LigneTaille ligne)
{
    lignes().push_back(std::move(ligne));
    return true;
}

void imprimerLignes(const RapporteurRatios &rapporteur)
{
    imprimer("chemin", "vide (min / médiane / max, essais)", "grande (min / médiane / max, essais)",
             "rapport des médianes", "objectif");
    imprimer("---", "---", "---", "---", "---");
    for (const LigneTaille &ligne : lignes()) {
        const auto vide = serie(rapporteur, ligne.vide);
        const auto grande = serie(rapporteur, ligne.grande);
        // A row that names no reference is compared with its own empty side.
        const auto reference = ligne.reference.empty() ? vide : serie(rapporteur, ligne.reference);
        std::string rapport = "—";
        // Emptiness is tested before any median is taken. Medians of 0.012 and 0.010 give "1.20×",
        // followed by the row's own words; without a ratio, those words are dropped too.
        if (!grande.empty() && !reference.empty() && mediane(reference) > 0) {
            char texte[32];
            std::snprintf(texte, sizeof texte, "%.2f×", mediane(grande) / mediane(reference));
            rapport = texte + ligne.rapport;
        }
        imprimer(ligne.libelle, cellule(vide, ligne.unite), cellule(grande, ligne.unite), rapport, ligne.objectif);
    }
}
