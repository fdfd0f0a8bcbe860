/*
 * Times the push of 2,000 queued sales through SyncService, then the bare posting of as many
 * operations in batches through ApiV1, both against a local test server. Files, servers and
 * request bodies are made off the clock. The push also counts the database's change notifications,
 * and leaves its commits per batch in a variable that the main program reads once the runs are
 * over.
 */
#include "bench/envoi_bench.h"
#include "bench/fichier_banc.h"

#include "core/api_v1.h"
#include "data/app_database.h"
#include "domain/moyens_paiement.h"
#include "tests/serveur/serveur_synchro.h"
#include "sync/sync_service.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

using Json = nlohmann::ordered_json;

constexpr int nombreOperations = 2000;
// 2000 / 50 gives 40 batches. The commits are divided by this figure, not by the requests seen, so
// it has to match the batch size the client really uses.
constexpr int tailleLot = 50;

// Stays 0 until envoi2000 has run.
double commitsParLot = 0;

QString nouvelUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Sales as the till queues them: the operation and its stock outflow.
void remplirOutbox(AppDatabase &base)
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    base.transaction([&] {
        for (int i = 0; i < nombreOperations; ++i) {
            const QString opUuid = nouvelUuid();
            const QString vente = nouvelUuid();
            // The doubled braces make lignes and paiements arrays of one object each.
            const Json payload = {{"uuid", vente.toStdString()},
                                  {"numero", "AB12-" + std::to_string(i)},
                                  {"lignes", {{{"produit_uuid", "p-1"}, {"quantite", 1}, {"prix_unitaire", 2500}}}},
                                  {"paiements", {{{"moyen", moyens_paiement::especes.latin1()}, {"montant", 2500}}}}};
            base.inserer(base.outboxOps(), OutboxOpsCompanion::insert(opUuid, QStringLiteral("vente.creer"),
                                                                      QString::fromStdString(payload.dump()),
                                                                      maintenant));
            // The quantity is in thousandths and negative for an outflow: -1000 is the single unit
            // in the payload. The shared opUuid ties it to its operation.
            base.inserer(base.mouvementsStockLocaux(),
                         MouvementsStockLocauxCompanion::insert(nouvelUuid(), QStringLiteral("p-1"), -1000, vente,
                                                                opUuid));
        }
    });
}

// The push of 2,000 queued sales to the local server, as one run.
void envoi2000(benchmark::State &state)
{
    qint64 commits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FichierBanc fichier;
        const auto base = fichier.ouvrirSociete();
        remplirOutbox(*base);
        ServeurSynchro serveur;
        const QString adresse = serveur.adresse();
        SyncService service({
            .fabriqueApi = [adresse]() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> {
                co_return std::make_unique<ApiV1>(adresse);
            },
            .baseDonnees = *base,
        });
        // Subscribed only once the outbox is full, so that the filling's own commit is not
        // counted.
        const Abonnement abonnement = base->ecouterChangements([&](const QSet<QString> &) { ++commits; });
        state.ResumeTiming();
        QCoro::waitFor(service.synchroniser());
        state.PauseTiming();
        // A push that left operations behind would look fast, so both ends are checked: nothing
        // still waiting here, and all 2,000 applied on the server.
        if (service.statut().enAttente != 0 || serveur.operationsAppliquees().size() != size_t(nombreOperations))
            state.SkipWithError("des opérations n'ont pas été confirmées");
        state.ResumeTiming();
    }
    // For one iteration, 80 commits over 40 batches give 2.
    commitsParLot = double(commits) / double(state.iterations() * (nombreOperations / tailleLot));
    state.counters["commits_par_lot"] = commitsParLot;
    state.counters["operations_par_s"] =
        benchmark::Counter(double(nombreOperations), benchmark::Counter::kIsIterationInvariantRate);
}
// Real time, because much of a push is spent waiting for answers, which processor time would miss.
BENCHMARK(envoi2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Sends one batch at a time, each after the answer to the last. The bodies are taken by value, so
// they live as long as the coroutine; api is a reference and has to outlive it, which the caller
// ensures by waiting for the end.
QCoro::Task<> pousser(ApiV1 &api, std::vector<Json> corps)
{
    for (auto &lot : corps)
        co_await api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"), std::move(lot));
}

// The same 40 requests of 50 sales sent bare: what the round trips and the
// server cost without the client's bookkeeping.
void allersRetours2000(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Json> corps;
        for (int lot = 0; lot < nombreOperations / tailleLot; ++lot) {
            Json operations = Json::array();
            for (int i = 0; i < tailleLot; ++i)
                operations.push_back({{"op_uuid", nouvelUuid().toStdString()},
                                      {"type", "vente.creer"},
                                      {"payload", {{"uuid", nouvelUuid().toStdString()}, {"numero", "AB12-1"}}},
                                      {"cree_le", "2026-03-29T09:30:00.000Z"}});
            corps.push_back({{"operations", std::move(operations)}});
        }
        ServeurSynchro serveur;
        ApiV1 api(serveur.adresse());
        state.ResumeTiming();
        QCoro::waitFor(pousser(api, std::move(corps)));
    }
    state.counters["operations_par_s"] =
        benchmark::Counter(double(nombreOperations), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(allersRetours2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

double commitsParLotMesures()
{
    return commitsParLot;
}
