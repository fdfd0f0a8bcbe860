#include "connexion_brute.h"
#include "jeu_prix.h"
#include "regles_prix.h"
#include "textes_bruts.h"

#include <benchmark/benchmark.h>

#include <QSet>

#include <algorithm>

namespace {

ReglesPrix service(JeuPrix &jeu)
{
    return ReglesPrix(jeu.base(), [] { return JeuPrix::maintenant; });
}

std::vector<QString> produitsDuPanier(const JeuPrix &jeu)
{
    std::vector<QString> produits;
    for (const LignePrix &ligne : jeu.panier())
        produits.push_back(ligne.produitUuid);
    return produits;
}

void rapporter(benchmark::State &state, const JeuPrix &jeu, const std::vector<std::optional<ResultatPrix>> &prix)
{
    state.counters["lignes"] = double(prix.size());
    state.counters["lignes_avec_regle"] =
        double(std::count_if(prix.begin(), prix.end(), [](const auto &p) { return p.has_value(); }));
    state.counters["produits"] = double(jeu.produits());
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
        const ReglagesPrix reglages = regles.lireReglages();
        const auto categorie = regles.categorieDuClient(JeuPrix::clientUuid);
        const OptionsResolution options{
            .categorieUuid = categorie, .contexteUuid = JeuPrix::contexteUuid, .reglages = reglages};
        prix = regles.resoudre(jeu.panier(), JeuPrix::magasinUuid, options);
    }
    rapporter(state, jeu, prix);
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
        lues = 0;
        for (const auto &liste : parProduit)
            lues += qsizetype(liste.size());
    }
    state.counters["regles_lues"] = double(lues);
}
BENCHMARK(reglesCouche)->Unit(benchmark::kMicrosecond);

// The same rows by hand: one prepared statement over the distinct products,
// every column read.
void reglesBrut(benchmark::State &state, Encodage encodage)
{
    JeuPrix &jeu = jeuPrix();
    const std::vector<QString> tous = produitsDuPanier(jeu);
    const QSet<QString> distincts(tous.begin(), tous.end());
    const std::vector<QString> produits(distincts.begin(), distincts.end());
    std::string sql = "SELECT * FROM \"regles_prix_locales\" WHERE \"actif\" = 1 AND \"produit_uuid\" IN (";
    for (size_t i = 0; i < produits.size(); ++i)
        sql += i == 0 ? "?" : ", ?";
    sql += ")";
    ConnexionBrute connexion(jeu.chemin(), FichierBanc::cle);
    auto *instruction = connexion.preparer(sql.c_str());
    qsizetype lues = 0;
    for (auto _ : state) {
        TextesBruts textes(encodage);
        for (size_t i = 0; i < produits.size(); ++i)
            textes.lier(instruction, int(i) + 1, produits[i]);
        lues = 0;
        int code;
        while ((code = sqlite3_step(instruction)) == SQLITE_ROW) {
            for (int colonne = 0; colonne < sqlite3_column_count(instruction); ++colonne) {
                if (sqlite3_column_type(instruction, colonne) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(textes.lire(instruction, colonne));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(instruction, colonne));
            }
            ++lues;
        }
        connexion.verifier(code, SQLITE_DONE);
        sqlite3_reset(instruction);
    }
    state.counters["regles_lues"] = double(lues);
}
BENCHMARK_CAPTURE(reglesBrut, utf16, Encodage::utf16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(reglesBrut, utf8, Encodage::utf8)->Unit(benchmark::kMicrosecond);

} // namespace
