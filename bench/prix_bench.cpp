/*
 * Times the pricing of a basket through ReglesPrix, then sets the service's read of the rules
 * beside the same query run on a raw connection. The benchmarks share the fixture given by
 * jeuPrix(), and each builds its service or connection before its timed loop. The counters report
 * how many lines and rules a run handled, so that a fast time over too little data shows up.
 */
#include "bench/jeu_prix.h"
#include "prix/regles_prix.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

ReglesPrix service(JeuPrix &jeu)
{
    // The service's clock gives the fixture's moment instead of the system time, so the day of the
    // run does not enter into the prices.
    return ReglesPrix(jeu.base(), [] { return JeuPrix::maintenant; });
}

std::vector<QString> produitsDuPanier(const JeuPrix &jeu)
{
    std::vector<QString> produits;
    for (const LignePrix &ligne : jeu.panier())
        produits.push_back(ligne.produitUuid);
    return produits;
}

void rapporter(benchmark::State &state, const std::vector<std::optional<ResultatPrix>> &prix)
{
    state.counters["lignes"] = double(prix.size());
    state.counters["lignes_avec_regle"] =
        double(std::count_if(prix.begin(), prix.end(), [](const auto &p) { return p.has_value(); }));
    state.counters["produits"] = double(JeuPrix::produits());
    state.counters["regles"] = JeuPrix::nombreRegles;
}

// What the till does for a basket: the settings, the client's category, then
// every line's price.
void prixPanier(benchmark::State &state)
{
    JeuPrix &jeu = jeuPrix();
    ReglesPrix regles = service(jeu);
    std::vector<std::optional<ResultatPrix>> prix;
    for (auto _ : state) {
        // Settings and category are read inside the loop, so their cost is part of the basket's
        // time.
        const ReglagesPrix reglages = regles.lireReglages();
        const auto categorie = regles.categorieDuClient(JeuPrix::clientUuid);
        const OptionsResolution options{
            .categorieUuid = categorie, .contexteUuid = JeuPrix::contexteUuid, .reglages = reglages};
        prix = regles.resoudre(jeu.panier(), JeuPrix::magasinUuid, options);
    }
    rapporter(state, prix);
}
BENCHMARK(prixPanier)->Unit(benchmark::kMillisecond);

// The layer's read of the basket's rules, mapped and grouped by product.
void reglesCouche(benchmark::State &state)
{
    JeuPrix &jeu = jeuPrix();
    ReglesPrix regles = service(jeu);
    const std::vector<QString> produits = produitsDuPanier(jeu);
    qsizetype lues = 0;
    for (auto _ : state) {
        const auto parProduit = regles.reglesDe(produits);
        // Set back to zero each turn: the counter then holds the rules of one read, not a total
        // that grows with the iterations.
        lues = 0;
        for (const auto &liste : parProduit)
            lues += qsizetype(liste.size());
    }
    state.counters["regles_lues"] = double(lues);
}
BENCHMARK(reglesCouche)->Unit(benchmark::kMicrosecond);

// The same rows by hand.
void reglesBrut(benchmark::State &state, Encodage encodage)
{
    JeuPrix &jeu = jeuPrix();
    ConnexionBrute connexion(jeu.chemin(), FichierBanc::cle);
    // The callable is obtained before the loop; only its calls are timed.
    const auto lire = JeuPrix::reglesBrutes(connexion, jeu.panier(), encodage);
    qsizetype lues = 0;
    for (auto _ : state)
        lues = lire();
    state.counters["regles_lues"] = double(lues);
}
BENCHMARK_CAPTURE(reglesBrut, utf16, Encodage::utf16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(reglesBrut, utf8, Encodage::utf8)->Unit(benchmark::kMicrosecond);

} // namespace
