/*
 * Runs the registered benchmarks, then prints comparisons between them. The callback asks the
 * reporter for results by benchmark name, so a benchmark renamed where it is registered must be
 * renamed here too. The helpers turn seconds per iteration into milliseconds or microseconds.
 */
#include "bench/rapporteur_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Prints nothing unless both times are there, as when a run is filtered to one of the two
// benchmarks. The factor 1e3 turns 0.0042 s into 4.20 ms.
void afficherOuvertures(const RapporteurRatios &rapporteur)
{
    const auto existante = rapporteur.secondesParIteration("ouvertureExistante");
    const auto nouvelle = rapporteur.secondesParIteration("ouvertureNouvelle");
    if (!existante || !nouvelle)
        return;
    std::printf("ouverture jusqu'à la première réponse : base existante %.2f ms (cache chaud), "
                "nouvelle base %.2f ms (création du schéma)\n",
                *existante * 1e3, *nouvelle * 1e3);
}

// A ratio below 1 means that WAL is faster: 2 ms against 8 ms prints 0.25.
void afficherModesJournal(const RapporteurRatios &rapporteur)
{
    const auto suppression = rapporteur.secondesParIteration("etatCommitCouche/delete");
    const auto wal = rapporteur.secondesParIteration("etatCommitCouche/wal");
    if (!suppression || !wal)
        return;
    std::printf("commit d'une écriture d'état, synchronous FULL : journal DELETE %.2f ms, WAL %.2f ms "
                "(WAL/DELETE : %.2f)\n",
                *suppression * 1e3, *wal * 1e3, *wal / *suppression);
}

// The suffixes are the arguments the commit benchmark is registered with, its number of watched
// queries: "commit/aucune_page" is read as "commit/aucune_page/0" and "commit/aucune_page/50". The
// difference is printed with its sign, since noise can make it negative when the cost is small.
void afficherCoutNotification(const RapporteurRatios &rapporteur, const char *cas, const std::string &famille)
{
    const auto sans = rapporteur.secondesParIteration(famille + "/0");
    const auto avec = rapporteur.secondesParIteration(famille + "/50");
    if (!sans || !avec)
        return;
    std::printf("commit avec 50 requêtes surveillées : %.1f µs, sans : %.1f µs, écart : %+.1f µs  [%s]\n",
                *avec * 1e6, *sans * 1e6, (*avec - *sans) * 1e6, cas);
}

} // namespace

int main(int argc, char **argv)
{
    // The lines come out in the order of these calls, whatever the order in which the benchmarks
    // ran.
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        rapporteur.afficherRatio("table vide", "upsertCouche/vide", {"upsertBrut/utf16_vide", "upsertBrut/utf8_vide"});
        rapporteur.afficherRatio("lignes existantes", "upsertCouche/existantes",
                      {"upsertBrut/utf16_existantes", "upsertBrut/utf8_existantes"});
        // The disk's flush varies by more than the notification costs, so the
        // commits that wait for it give no difference worth printing.
        afficherCoutNotification(rapporteur, "synchronous = OFF, journal en mémoire", "commit/sans_attente_disque");
        afficherCoutNotification(rapporteur, "aucune page écrite", "commit/aucune_page");
        afficherOuvertures(rapporteur);
        rapporteur.afficherRatioTemps("état lecture", "objectif <= 1.50", "etatLectureCouche",
                                      {"etatLectureBrut/utf16", "etatLectureBrut/utf8"});
        rapporteur.afficherRatioTemps("état écriture", "objectif <= 1.50, écritures groupées en une transaction",
                                      "etatEcritureCouche", {"etatEcritureBrut/utf16", "etatEcritureBrut/utf8"});
        rapporteur.afficherRatioTemps("état écriture, un commit chacune", "lié au disque, sans objectif",
                                      "etatCommitCouche/delete", {"etatCommitBrut/utf16", "etatCommitBrut/utf8"});
        afficherModesJournal(rapporteur);
    });
}
