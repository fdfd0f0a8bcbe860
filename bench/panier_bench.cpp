#include "bench/jeu_panier.h"

#include <benchmark/benchmark.h>

namespace {

// The till's own recalculation: the basket's stored lines, their prices by
// the rules for the basket's client and context, then the promotions over
// the products they and the catalogue name, with their stock.
void recalculPanier(benchmark::State &state)
{
    JeuPanier &s = jeuPanier();
    PanierCalcule calcule;
    for (auto _ : state)
        calcule = s.caisse.panierCalcule();
    state.counters["produits"] = double(JeuPrix::produits());
    state.counters["regles"] = JeuPrix::nombreRegles;
    state.counters["promotions_actives"] = double(s.promotions.catalogue().size());
    state.counters["lignes"] = double(calcule.lignes.size());
    state.counters["reductions"] = double(calcule.reductions.size());
    state.counters["total"] = double(calcule.totaux.totalTtcMineur);
}
BENCHMARK(recalculPanier)->Unit(benchmark::kMillisecond);

// The same after every change of a promotion: the catalogue is read again.
void recalculApresPromotion(benchmark::State &state)
{
    JeuPanier &s = jeuPanier();
    const auto &promotions = s.jeu.base().promotionsLocales();
    for (auto _ : state) {
        state.PauseTiming();
        s.jeu.base().executerSql(QStringLiteral("UPDATE promotions_locales SET titre = titre WHERE rowid = 1"), {},
                                 {promotions.nomSql()});
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.caisse.panierCalcule());
    }
}
BENCHMARK(recalculApresPromotion)->Unit(benchmark::kMillisecond);

// The queries of the recalculation by hand, on the same file.
void requetesBrutes(benchmark::State &state, Encodage encodage, bool avecCatalogue)
{
    const JeuPanier &s = jeuPanier();
    ConnexionBrute connexion(s.jeu.chemin(), FichierBanc::cle);
    const auto requetes = s.requetesBrutes(connexion, encodage, avecCatalogue);
    qint64 produitsLus = 0;
    for (auto _ : state)
        produitsLus = requetes();
    state.counters["produits_lus"] = double(produitsLus);
}
BENCHMARK_CAPTURE(requetesBrutes, utf16, Encodage::utf16, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(requetesBrutes, utf8, Encodage::utf8, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(requetesBrutes, utf8_sans_catalogue, Encodage::utf8, false)->Unit(benchmark::kMillisecond);

} // namespace
