/*
 * Times the home page figures on a freshly filled company database, at three sizes. Societe writes
 * products and sales straight into the tables; the benchmark then calls chiffresLocaux on them,
 * with the filling outside the timed loop, and reports how far the process's peak memory rose.
 */
#include "data/ventes/chiffres_accueil.h"

#include "bench/fichier_banc.h"

#include "data/app_database.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// A company of that many products and sales, the sales spread over the year
// that ends now, as the till writes them: through the tables, in large
// transactions.
class Societe
{
public:
    Societe(qint64 produits, qint64 ventes)
        : _base(_fichier.ouvrirSociete())
    {
        // A fixed seed repeats the same amounts and stocks on every run; only the sale dates move
        // with the clock.
        QRandomGenerator hasard(34);
        // Rows per transaction: 300,000 products take 6 and 1,000,000 sales take 20.
        constexpr qint64 lot = 50'000;
        for (qint64 debut = 0; debut < produits; debut += lot) {
            _base->transaction([&] {
                for (qint64 i = debut; i < std::min(produits, debut + lot); ++i) {
                    const QString uuid = QStringLiteral("p-%1").arg(i);
                    // Stocks run from -20,000 to 179,999, so some can lie below zero.
                    ProduitsLocauxCompanion autres{.prixAchatMineur = hasard.bounded(50'000),
                                                   .stockMilli = hasard.bounded(200'000) - 20'000};
                    if (i % 3)
                        autres.quantiteAlerteMilli = hasard.bounded(10'000);
                    _base->inserer(_base->produitsLocaux(),
                                   ProduitsLocauxCompanion::insert(uuid, QStringLiteral("Produit %1").arg(i), autres));
                }
            });
        }
        const qint64 maintenant = QDateTime::currentSecsSinceEpoch();
        for (qint64 debut = 0; debut < ventes; debut += lot) {
            _base->transaction([&] {
                for (qint64 i = debut; i < std::min(ventes, debut + lot); ++i) {
                    const QString uuid = QStringLiteral("v-%1").arg(i);
                    const qint64 total = hasard.bounded(1, 200'000);
                    // Sales 0 to 499 share session s-0, the next 500 s-1; one sale in 50 is
                    // cancelled, starting with v-0.
                    _base->inserer(_base->ventesLocales(),
                                   VentesLocalesCompanion{
                                       .uuid = uuid,
                                       .numero = uuid,
                                       .sessionUuid = QStringLiteral("s-%1").arg(i / 500),
                                       .magasinCode = QStringLiteral("M1"),
                                       .deviseCode = QStringLiteral("XOF"),
                                       .totalMineur = total,
                                       .montantHtMineur = total,
                                       .montantTvaMineur = 0,
                                       .statut = i % 50 ? texteDe(VenteLocaleStatut::valide) : texteDe(VenteLocaleStatut::annulee),
                                       .venduLe = QDateTime::fromSecsSinceEpoch(maintenant - hasard.bounded(365 * 86'400)),
                                       .opUuid = QStringLiteral("op-") + uuid});
                }
            });
        }
    }

    AppDatabase &base() { return *_base; }

private:
    // Declared before _base, so that it exists when the database is opened and outlives it.
    FichierBanc _fichier;
    std::unique_ptr<AppDatabase> _base;
};

double picMemoireMo()
{
    // On Linux ru_maxrss is in KiB, hence the division; it is a high-water mark and never falls.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The home figures of a company of range(0) products and range(1) sales.
void chiffresLocauxSociete(benchmark::State &etat)
{
    Societe societe(etat.range(0), etat.range(1));
    // Read after the filling, whose own peak it includes: the counter shows only what the figures
    // add above that, 0 when they fit beneath.
    const double avant = picMemoireMo();
    for (auto _ : etat)
        benchmark::DoNotOptimize(chiffresLocaux(societe.base(), QDateTime::currentDateTime()));
    etat.counters["pic_Mo_en_plus"] = picMemoireMo() - avant;
}

} // namespace

// The fixed count spares the library's trial runs, each of which would build the company again.
BENCHMARK(chiffresLocauxSociete)
    ->Args({3'000, 10'000})
    ->Args({30'000, 100'000})
    ->Args({300'000, 1'000'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
