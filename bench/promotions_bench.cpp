/*
 * Measures the promotions applied to a basket of 30 lines at several depths: catalogue and basket
 * together, each alone, the engine without the service, and the catalogue's rows read through the
 * layer or by hand. The benchmarks share one seeded company, obtained through societe(), and leave
 * its rows unchanged while they run. Comparing the depths shows where the time of
 * catalogueEtPanier goes.
 */
#include "bench/fichier_banc.h"
#include "bench/jeu_promotions.h"
#include "promotions/moteur_promotions.h"
#include "data/promotions/promotions_contenu.h"
#include "promotions/promotions_service.h"

#include <benchmark/benchmark.h>

namespace {

using Json = JeuPromotions::Json;

constexpr int lignesDuPanier = 30;

// One company database, seeded once for every benchmark of the program.
struct Societe
{
    Societe()
        : base(fichier.ouvrirSociete(&JeuPromotions::moment))
        , service(*base, &JeuPromotions::moment, [] { return QString(); })
        , lignes(JeuPromotions::lignes(lignesDuPanier))
        , prix(JeuPromotions::prix(lignes))
        , stock(JeuPromotions::stock(lignes))
    {
        // The constructor's body runs once the members are built, so base is already open when the
        // rows are sown. The basket's lines, prices and stock come from the fixture, not from
        // these rows.
        JeuPromotions::semer(*base);
    }

    // Members are built in the order declared here: base is opened from fichier, and service takes
    // *base. Destruction goes the other way, so the database is released before fichier. Keep this
    // order.
    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
    PromotionsService service;
    Json lignes;
    Json prix;
    Json stock;
};

Societe &societe()
{
    // Built on the first call, which the benchmarks make before their loop, so the seeding stays
    // out of the timings.
    static Societe s;
    return s;
}

void rapporter(benchmark::State &state, const PanierPromotions &panier)
{
    // This reads the catalogue once more, after the timed loop has ended.
    state.counters["promotions_actives"] = double(societe().service.catalogue().size());
    state.counters["lignes_panier"] = lignesDuPanier;
    state.counters["lignes_sortie"] = double(panier.lignes.size());
    state.counters["reductions"] = double(panier.reductions.size());
    state.counters["applications"] = double(panier.applications.size());
}

// What the till runs at each change of its basket: the catalogue for the
// products it collects, then the basket application, which reads it again.
void catalogueEtPanier(benchmark::State &state)
{
    Societe &s = societe();
    PanierPromotions panier;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.service.catalogue());
        panier = s.service.appliquerAuPanier(s.lignes, s.prix, s.stock);
    }
    rapporter(state, panier);
}
BENCHMARK(catalogueEtPanier)->Unit(benchmark::kMillisecond);

void panierSeul(benchmark::State &state)
{
    Societe &s = societe();
    PanierPromotions panier;
    for (auto _ : state)
        panier = s.service.appliquerAuPanier(s.lignes, s.prix, s.stock);
    rapporter(state, panier);
}
BENCHMARK(panierSeul)->Unit(benchmark::kMillisecond);

void catalogueSeul(benchmark::State &state)
{
    Societe &s = societe();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.service.catalogue());
}
BENCHMARK(catalogueSeul)->Unit(benchmark::kMillisecond);

// The engine alone, on a catalogue read beforehand.
void moteurSeul(benchmark::State &state)
{
    Societe &s = societe();
    const Json promotions = s.service.catalogue();
    Json contexte = Json::object();
    // The context is put together by hand here, with the same moment as the service's clock, so
    // that the engine judges dates as it would through the service.
    contexte["maintenant"] = PromotionsService::_formatDate(JeuPromotions::moment()).toStdString();
    contexte["stock"] = s.stock;
    contexte["prix_catalogue"] = s.prix;
    const MoteurPromotions moteur;
    for (auto _ : state)
        benchmark::DoNotOptimize(moteur.appliquer(s.lignes, promotions, contexte));
}
BENCHMARK(moteurSeul)->Unit(benchmark::kMillisecond);

// The catalogue's three reads through the layer: the rows, nothing built.
void lectureCouche(benchmark::State &state)
{
    Societe &s = societe();
    AppDatabase &base = *s.base;
    const auto &promotions = base.promotionsLocales();
    const auto &produits = base.promotionProduitsLocaux();
    const auto &conditions = base.promotionConditionsLocales();
    qint64 lignes = 0;
    for (auto _ : state) {
        // The three results are temporaries that live until the end of this statement, so freeing
        // their rows is timed along with reading them.
        lignes = qint64(base.selectionner(promotions, PromotionsContenu::promotionsActives(promotions)).size()
                        + base.selectionner(produits, PromotionsContenu::enOrdreEcrit(produits)).size()
                        + base.selectionner(conditions, PromotionsContenu::enOrdreEcrit(conditions)).size());
    }
    state.counters["lignes"] = double(lignes);
}
BENCHMARK(lectureCouche)->Unit(benchmark::kMillisecond);

// The same three reads by hand.
void lectureBrute(benchmark::State &state, Encodage encodage)
{
    Societe &s = societe();
    // Opened after societe() has returned, so the second connection finds the file already seeded.
    ConnexionBrute connexion(s.fichier.chemin(), FichierBanc::cle);
    const auto lire = JeuPromotions::catalogueBrut(connexion, encodage);
    qint64 lignes = 0;
    for (auto _ : state)
        lignes = lire();
    state.counters["lignes"] = double(lignes);
}
BENCHMARK_CAPTURE(lectureBrute, utf16, Encodage::utf16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lectureBrute, utf8, Encodage::utf8)->Unit(benchmark::kMillisecond);

} // namespace
