#include "bench/fichier_banc.h"
#include "bench/tables/banc.h"

#include <benchmark/benchmark.h>

namespace {

enum class Ecriture {
    // The database as the application opens it: the commit waits for the disk.
    disque,
    // No flush and no journal file: a shorter, steadier commit.
    sansAttenteDisque,
    // A statement that declares the write but changes no page: what is left
    // is the layer's own commit path, where the notification's share shows.
    aucunePage,
};

// Commits one-row write transactions to a table that none of the watched
// queries reads: what they add is the cost of hearing of a commit that does
// not concern them.
void commit(benchmark::State &state, Ecriture ecriture)
{
    FichierBanc fichier;
    const auto base = fichier.ouvrir();
    const FamillesBancTable familles(*base);
    const MouvementsBancTable mouvements(*base);
    base->executerSql(FamillesBancTable::declaration().creationSql());
    base->executerSql(MouvementsBancTable::declaration().creationSql());
    if (ecriture == Ecriture::sansAttenteDisque) {
        base->executerSql(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        base->executerSql(QStringLiteral("PRAGMA synchronous = OFF"));
    }

    qint64 executions = 0;
    std::vector<std::unique_ptr<RequeteSurveillee>> surveillees;
    for (int i = 0; i < int(state.range(0)); ++i) {
        Selection selection;
        selection.condition = familles.uuid().egal(QString::number(i));
        surveillees.push_back(base->surveiller(familles, selection,
                                               [&executions](const std::vector<FamilleBanc> &) { ++executions; }));
    }
    const qint64 premieresExecutions = executions;

    qint64 quantite = 0;
    for (auto _ : state) {
        base->transaction([&] {
            if (ecriture == Ecriture::aucunePage)
                base->executerSql(QStringLiteral("SELECT 1"), {}, {mouvements.nomSql()});
            else
                base->insererOuMettreAJour(mouvements, MouvementsBancCompanion::insert(QStringLiteral("mouvement"),
                                                                                       {.quantiteMilli = ++quantite}));
        });
    }
    // Zero when no watched query ran again for a table it does not read.
    state.counters["relectures"] = double(executions - premieresExecutions);
}

} // namespace

BENCHMARK_CAPTURE(commit, disque, Ecriture::disque)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(commit, sans_attente_disque, Ecriture::sansAttenteDisque)
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(commit, aucune_page, Ecriture::aucunePage)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);
