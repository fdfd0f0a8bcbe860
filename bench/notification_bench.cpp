#include "fichier_banc.h"
#include "tables/banc.h"

#include <benchmark/benchmark.h>

namespace {

enum class Disque { attendu, sansAttente };

// Commits one-row write transactions to a table that none of the watched
// queries reads: what they add is the cost of hearing of a commit that does
// not concern them.
void commit(benchmark::State &state, Disque disque)
{
    FichierBanc fichier;
    const auto base = fichier.ouvrir();
    const FamillesBancTable familles(*base);
    const MouvementsBancTable mouvements(*base);
    base->executerSql(FamillesBancTable::declaration().creationSql());
    base->executerSql(MouvementsBancTable::declaration().creationSql());
    // Without the wait for the disk's flush, the commit is short enough for
    // the notification's share to show.
    if (disque == Disque::sansAttente)
        base->executerSql(QStringLiteral("PRAGMA synchronous = OFF"));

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
            base->insererOuMettreAJour(
                mouvements, MouvementsBancCompanion::insert(QStringLiteral("mouvement"), {.quantiteMilli = ++quantite}));
        });
    }
    // Zero when no watched query ran again for a table it does not read.
    state.counters["relectures"] = double(executions - premieresExecutions);
}

} // namespace

BENCHMARK_CAPTURE(commit, disque, Disque::attendu)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(commit, sans_attente_disque, Disque::sansAttente)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);
