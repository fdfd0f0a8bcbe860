#include "bench/fichier_banc.h"
#include "bench/jeu_produits.h"

#include <benchmark/benchmark.h>

namespace {

// A full read of the catalogue: the typed rows, the same rows when each looks
// its fields up by label as every row once did, and the untyped rows alone.
enum class Lecture { couche, parEtiquettes, lignesSeules };

void lectureProduits(benchmark::State &state, Lecture lecture)
{
    FichierBanc fichier;
    const auto base = fichier.ouvrirSociete();
    semerProduits(*base);
    const auto &produits = base->produitsLocaux();
    const QString sql = QStringLiteral(R"(SELECT * FROM "produits_locaux")");
    size_t lues = 0;
    for (auto _ : state) {
        switch (lecture) {
        case Lecture::couche:
            lues = base->selectionner(produits).size();
            break;
        case Lecture::parEtiquettes: {
            std::vector<ProduitLocal> lignes;
            for (const auto &ligne : base->requeteSql(sql))
                lignes.push_back(produits.map(ligne));
            lues = lignes.size();
            break;
        }
        case Lecture::lignesSeules:
            lues = base->requeteSql(sql).size();
            break;
        }
        benchmark::DoNotOptimize(lues);
    }
    state.SetItemsProcessed(state.iterations() * qint64(lues));
}
BENCHMARK_CAPTURE(lectureProduits, couche, Lecture::couche)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lectureProduits, par_etiquettes, Lecture::parEtiquettes)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lectureProduits, lignes_seules, Lecture::lignesSeules)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
