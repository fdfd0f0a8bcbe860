#include "jeu_prix.h"
#include "jeu_promotions.h"
#include "promotions_service.h"
#include "regles_prix.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using Json = JeuPromotions::Json;

// The price rules' company with the promotions sown into it, and a basket of
// 30 lines that both take effect on: half of the price rules' basket, then
// half of the promotions' one, as engine lines at their catalogue prices.
struct Societe
{
    Societe()
        : jeu(jeuPrix())
        , regles(jeu.base(), [] { return JeuPrix::maintenant; })
        , promotions(jeu.base(), &JeuPromotions::moment, [] { return QString(); })
    {
        JeuPromotions::semerPromotions(jeu.base());
        constexpr int moitie = JeuPrix::lignesPanier / 2;
        for (int i = 0; i < moitie; ++i) {
            const LignePrix &ligne = jeu.panier()[std::size_t(i)];
            Json moteur = Json::object();
            moteur["produit"] = ligne.produitUuid.toStdString();
            moteur["quantite_milli"] = ligne.quantiteMilli;
            moteur["prix"] = 0;
            moteur["nego"] = false;
            lignesMoteur.push_back(std::move(moteur));
        }
        for (Json &ligne : JeuPromotions::lignes(moitie))
            lignesMoteur.push_back(std::move(ligne));
        prix = JeuPromotions::prix(lignesMoteur);
        stock = JeuPromotions::stock(lignesMoteur);
        for (Json &ligne : lignesMoteur) {
            const std::string produit = ligne.at("produit").get<std::string>();
            ligne["prix"] = prix.at(produit);
            lignes.push_back({.produitUuid = QString::fromStdString(produit),
                              .quantiteMilli = ligne.at("quantite_milli").get<qint64>()});
        }
    }

    JeuPrix &jeu;
    ReglesPrix regles;
    PromotionsService promotions;
    std::vector<LignePrix> lignes;
    Json lignesMoteur = Json::array();
    Json prix;
    Json stock;
};

Societe &societe()
{
    static Societe s;
    return s;
}

// What the till runs at each change of its basket: the price settings and
// the client's category, every line's price by the rules, that price on the
// line handed to the engine, then the catalogue for the products it collects
// and the basket application, which reads the catalogue again.
void recalculPanier(benchmark::State &state)
{
    Societe &s = societe();
    std::vector<std::optional<ResultatPrix>> prix;
    PanierPromotions panier;
    for (auto _ : state) {
        const ReglagesPrix reglages = s.regles.lireReglages();
        const auto categorie = s.regles.categorieDuClient(JeuPrix::clientUuid);
        const OptionsResolution options{
            .categorieUuid = categorie, .contexteUuid = JeuPrix::contexteUuid, .reglages = reglages};
        prix = s.regles.resoudre(s.lignes, JeuPrix::magasinUuid, options);
        Json lignes = s.lignesMoteur;
        for (std::size_t i = 0; i < prix.size(); ++i) {
            if (prix[i])
                lignes[i]["prix"] = prix[i]->prixMineur;
        }
        benchmark::DoNotOptimize(s.promotions.catalogue());
        panier = s.promotions.appliquerAuPanier(lignes, s.prix, s.stock);
    }
    state.counters["produits"] = double(JeuPrix::produits());
    state.counters["regles"] = JeuPrix::nombreRegles;
    state.counters["promotions_actives"] = double(s.promotions.catalogue().size());
    state.counters["lignes_avec_regle"] =
        double(std::count_if(prix.begin(), prix.end(), [](const auto &p) { return p.has_value(); }));
    state.counters["applications"] = double(panier.applications.size());
    state.counters["reductions"] = double(panier.reductions.size());
}
BENCHMARK(recalculPanier)->Unit(benchmark::kMillisecond);

// The queries of the recalculation by hand, on the same file: the basket's
// rules, then the catalogue's three reads.
void requetesBrutes(benchmark::State &state, Encodage encodage)
{
    Societe &s = societe();
    ConnexionBrute connexion(s.jeu.chemin(), FichierBanc::cle);
    const auto regles = JeuPrix::reglesBrutes(connexion, s.lignes, encodage);
    const auto catalogue = JeuPromotions::catalogueBrut(connexion, encodage);
    qint64 reglesLues = 0;
    qint64 lignesCatalogue = 0;
    for (auto _ : state) {
        reglesLues = regles();
        lignesCatalogue = catalogue();
    }
    state.counters["regles_lues"] = double(reglesLues);
    state.counters["lignes_catalogue"] = double(lignesCatalogue);
}
BENCHMARK_CAPTURE(requetesBrutes, utf16, Encodage::utf16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(requetesBrutes, utf8, Encodage::utf8)->Unit(benchmark::kMillisecond);

} // namespace
