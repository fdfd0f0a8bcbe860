#include "fichier_banc.h"

#include "produits/liste_produits.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreProduits = 50'000;

// 50,000 products with varied labels, accents, barcodes and a seventh inactive.
void remplir(AppDatabase &base)
{
    static const QStringList articles = {
        QStringLiteral("Café moulu"),      QStringLiteral("Thé vert"),         QStringLiteral("Crème fraîche"),
        QStringLiteral("Pâtes complètes"), QStringLiteral("Bière blonde"),     QStringLiteral("Eau minérale"),
        QStringLiteral("Jus d'orange"),    QStringLiteral("Riz parfumé"),      QStringLiteral("Huile d'arachide"),
        QStringLiteral("Attiéké frais"),   QStringLiteral("Farine de blé"),    QStringLiteral("Chocolat noir"),
    };
    static const QStringList marques = {QStringLiteral("Maison Dubois"), QStringLiteral("Ébène"),
                                        QStringLiteral("Côte Sud"), QStringLiteral("Les Délices")};
    const auto &table = base.produitsLocaux();
    base.transaction([&] {
        for (int i = 0; i < nombreProduits; ++i) {
            const QString libelle = QStringLiteral("%1 %2 %3")
                                        .arg(articles[i % articles.size()], marques[(i / 7) % marques.size()])
                                        .arg(i % 997);
            base.inserer(table, ProduitsLocauxCompanion::insert(
                                    QStringLiteral("p-%1").arg(i, 6, 10, QLatin1Char('0')), libelle,
                                    {.codebarre = QStringLiteral("613%1").arg(qint64(i) * 7919, 10, 10, QLatin1Char('0')),
                                     .prixVenteMineur = 100 + (i * 37) % 250'000,
                                     .stockMilli = (i * 13) % 90'000,
                                     .statut = i % 7 == 0 ? QStringLiteral("in") : QStringLiteral("ac")}));
        }
    });
}

struct Catalogue
{
    Catalogue()
        : base(fichier.ouvrirSociete())
    {
        remplir(*base);
    }

    std::vector<LigneResultat> lire() { return base->requeteSql(ListeProduits::requete(base->produitsLocaux())); }

    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
};

Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}

void rapporter(benchmark::State &state, const ListeProduits &liste)
{
    state.counters["lignes_affichees"] = double(liste.rowCount());
    state.counters["produits"] = nombreProduits;
}

// What every commit to the products table costs the page: the live query
// read again and the list filtered with the current search.
void listeRequete(benchmark::State &state)
{
    Catalogue &c = catalogue();
    ListeProduits liste;
    liste.filtrer(QStringLiteral("caf"), false);
    for (auto _ : state)
        liste.definirLignes(c.lire());
    rapporter(state, liste);
}
BENCHMARK(listeRequete)->Unit(benchmark::kMillisecond);

// One keystroke at its dearest: a search that is no longer version of the
// last one, over every product.
void listeFrappe(benchmark::State &state)
{
    ListeProduits liste;
    liste.definirLignes(catalogue().lire());
    const QString recherches[] = {QStringLiteral("ri"), QStringLiteral("ca")};
    int n = 0;
    for (auto _ : state)
        liste.filtrer(recherches[++n % 2], state.range(0) != 0);
    rapporter(state, liste);
}
BENCHMARK(listeFrappe)->Arg(0)->Arg(1)->ArgName("inactifs")->Unit(benchmark::kMillisecond);

// The common keystroke: one more letter, only the rows that passed before
// are searched again.
void listeFrappeSuivante(benchmark::State &state)
{
    ListeProduits liste;
    liste.definirLignes(catalogue().lire());
    for (auto _ : state) {
        state.PauseTiming();
        liste.filtrer(QStringLiteral("c"), false);
        state.ResumeTiming();
        liste.filtrer(QStringLiteral("ca"), false);
    }
    rapporter(state, liste);
}
BENCHMARK(listeFrappeSuivante)->Unit(benchmark::kMillisecond);

// The query and the filter of one keystroke together, as if the list read
// the table again at every key.
void listeRequeteEtFrappe(benchmark::State &state)
{
    Catalogue &c = catalogue();
    ListeProduits liste;
    int n = 0;
    const QString recherches[] = {QStringLiteral("6130"), QStringLiteral("crème")};
    for (auto _ : state) {
        liste.definirLignes(c.lire());
        liste.filtrer(recherches[++n % 2], false);
    }
    rapporter(state, liste);
}
BENCHMARK(listeRequeteEtFrappe)->Unit(benchmark::kMillisecond);

// The live query's own part of listeRequete: the rows read, nothing built.
void listeLecture(benchmark::State &state)
{
    Catalogue &c = catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.lire());
}
BENCHMARK(listeLecture)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
