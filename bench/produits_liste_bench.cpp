#include "bench/fichier_banc.h"

#include "ui/listes/liste_produits.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// Products with varied labels, accents, barcodes and a seventh inactive.
void remplir(AppDatabase &base, int nombre)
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
        for (int i = 0; i < nombre; ++i) {
            const QString libelle = QStringLiteral("%1 %2 %3")
                                        .arg(articles[i % articles.size()], marques[(i / 7) % marques.size()])
                                        .arg(i % 997);
            base.inserer(table, ProduitsLocauxCompanion::insert(
                                    QStringLiteral("p-%1").arg(i, 6, 10, QLatin1Char('0')), libelle,
                                    {.codebarre = QStringLiteral("613%1").arg(qint64(i) * 7919, 10, 10, QLatin1Char('0')),
                                     .prixVenteMineur = 100 + (i * 37) % 250'000,
                                     .stockMilli = (i * 13) % 90'000,
                                     .statut = i % 7 == 0 ? texteDe(ProduitLocalStatut::in) : texteDe(ProduitLocalStatut::ac)}));
        }
    });
}

struct Catalogue
{
    explicit Catalogue(int nombre)
        : base(fichier.ouvrirSociete())
    {
        remplir(*base, nombre);
    }

    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
};

// One company per size, filled once for every benchmark of that size.
AppDatabase &catalogue(int nombre)
{
    static std::map<int, std::unique_ptr<Catalogue>> catalogues;
    auto &c = catalogues[nombre];
    if (!c)
        c = std::make_unique<Catalogue>(nombre);
    return *c->base;
}

void rapporter(benchmark::State &state, const ListeProduits &liste)
{
    state.counters["lignes_lues"] = double(liste.rowCount());
    state.counters["produits"] = double(state.range(0));
}

// The page opens: the first page of rows, inactive ones hidden.
void listeOuverture(benchmark::State &state)
{
    AppDatabase &base = catalogue(int(state.range(0)));
    for (auto _ : state) {
        ListeProduits liste(base);
        benchmark::DoNotOptimize(liste.rowCount());
    }
    rapporter(state, ListeProduits(base));
}

// One product shown changes its price: the commit, then its row read again
// and redrawn. Against ecritureSeule, what the list adds to a change.
void listeApresChangement(benchmark::State &state)
{
    AppDatabase &base = catalogue(int(state.range(0)));
    const auto &table = base.produitsLocaux();
    ListeProduits liste(base);
    const QString uuid = liste.index(3).data(ListeProduits::uuidRole).toString();
    qint64 prix = 0;
    for (auto _ : state)
        base.mettreAJour(table, ProduitsLocauxCompanion{.prixVenteMineur = ++prix}, table.uuid().egal(uuid));
    rapporter(state, liste);
}

void ecritureSeule(benchmark::State &state)
{
    AppDatabase &base = catalogue(int(state.range(0)));
    const auto &table = base.produitsLocaux();
    const QString uuid = QStringLiteral("p-000001");
    qint64 prix = 0;
    for (auto _ : state)
        base.mettreAJour(table, ProduitsLocauxCompanion{.prixVenteMineur = ++prix}, table.uuid().egal(uuid));
}

// A new product sorted among the rows shown appears in its place, then goes.
void listeAjoutEtSuppression(benchmark::State &state)
{
    AppDatabase &base = catalogue(int(state.range(0)));
    const auto &table = base.produitsLocaux();
    ListeProduits liste(base);
    for (auto _ : state) {
        base.inserer(table, ProduitsLocauxCompanion::insert(QStringLiteral("nouveau"), QStringLiteral("Attiéké frais A"), {}));
        base.supprimer(table, table.uuid().egal(QStringLiteral("nouveau")));
    }
    rapporter(state, liste);
}

// A keystroke: the search changes and the list reads its first page again.
void listeFrappe(benchmark::State &state)
{
    ListeProduits liste(catalogue(int(state.range(0))));
    const QString recherches[] = {QStringLiteral("ri"), QStringLiteral("ca")};
    int n = 0;
    for (auto _ : state)
        liste.filtrer(recherches[++n % 2], false);
    rapporter(state, liste);
}

// The dearest keystroke: a search that no product passes, so the fetch walks
// its whole budget of the index and hands the rest to the next turns.
void listeFrappeSansResultat(benchmark::State &state)
{
    ListeProduits liste(catalogue(int(state.range(0))));
    const QString recherches[] = {QStringLiteral("zzq"), QStringLiteral("zzw")};
    int n = 0;
    for (auto _ : state)
        liste.filtrer(recherches[++n % 2], false);
    rapporter(state, liste);
}

// The whole walk of that search, every turn added up: how long the user
// waits to learn that nothing matches.
void listeRechercheSansResultatComplete(benchmark::State &state)
{
    ListeProduits liste(catalogue(int(state.range(0))));
    const QString recherches[] = {QStringLiteral("zzq"), QStringLiteral("zzw")};
    int n = 0;
    for (auto _ : state) {
        liste.filtrer(recherches[++n % 2], false);
        while (liste.canFetchMore({}))
            liste.fetchMore({});
    }
    rapporter(state, liste);
}

// Scrolling: the next page, wherever the list is.
void listeDefilement(benchmark::State &state)
{
    ListeProduits liste(catalogue(int(state.range(0))));
    for (auto _ : state) {
        if (!liste.canFetchMore({})) {
            state.PauseTiming();
            liste.filtrer(QStringLiteral("x"), false);
            liste.filtrer(QString(), false);
            state.ResumeTiming();
        }
        liste.fetchMore({});
    }
    rapporter(state, liste);
}

#define TAILLES Arg(50'000)->Arg(300'000)->ArgName("produits")
BENCHMARK(listeOuverture)->TAILLES->Unit(benchmark::kMillisecond);
BENCHMARK(ecritureSeule)->TAILLES->Unit(benchmark::kMillisecond);
BENCHMARK(listeApresChangement)->TAILLES->Unit(benchmark::kMillisecond);
BENCHMARK(listeAjoutEtSuppression)->TAILLES->Unit(benchmark::kMillisecond);
BENCHMARK(listeFrappe)->TAILLES->Unit(benchmark::kMillisecond);
BENCHMARK(listeFrappeSansResultat)->TAILLES->Unit(benchmark::kMillisecond);
BENCHMARK(listeRechercheSansResultatComplete)->TAILLES->Unit(benchmark::kMillisecond);
BENCHMARK(listeDefilement)->TAILLES->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The list hands a long walk to the event loop's next turns.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
