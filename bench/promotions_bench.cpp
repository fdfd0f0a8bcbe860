#include "connexion_brute.h"
#include "fichier_banc.h"
#include "jeu_promotions.h"
#include "moteur_promotions.h"
#include "promotions_contenu.h"
#include "promotions_service.h"
#include "textes_bruts.h"

#include <benchmark/benchmark.h>

#include <variant>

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
        JeuPromotions::semer(*base);
    }

    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
    PromotionsService service;
    Json lignes;
    Json prix;
    Json stock;
};

Societe &societe()
{
    static Societe s;
    return s;
}

void rapporter(benchmark::State &state, const PanierPromotions &panier)
{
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
        lignes = qint64(base.selectionner(promotions, PromotionsContenu::promotionsActives(promotions)).size()
                        + base.selectionner(produits, PromotionsContenu::enOrdreEcrit(produits)).size()
                        + base.selectionner(conditions, PromotionsContenu::enOrdreEcrit(conditions)).size());
    }
    state.counters["lignes"] = double(lignes);
}
BENCHMARK(lectureCouche)->Unit(benchmark::kMillisecond);

// What a careful raw caller writes by hand for the same three reads.
constexpr const char *selectPromotions =
    R"(SELECT "uuid", "numero", "titre", "type_promotion", "description", "code_promo", "date_debut", "date_fin",)"
    R"( "est_permanente", "jour_semaine", "mois_annee", "heure_debut", "heure_fin", "type_reduction",)"
    R"( "valeur_reduction", "valeur_max_mineur", "seuil_montant_mineur", "seuil_quantite", "produit_offert_uuid",)"
    R"( "quantite_offerte", "quantite_requise", "quantite_cible", "prix_special_cible_mineur", "statut")"
    R"( FROM "promotions_locales" WHERE "statut" = 'actif' ORDER BY "numero", "titre", rowid)";
constexpr const char *selectProduits =
    R"(SELECT "uuid", "promotion_uuid", "produit_uuid", "quantite_requise", "prix_special_mineur", "type_produit")"
    R"( FROM "promotion_produits_locaux" ORDER BY rowid)";
constexpr const char *selectConditions =
    R"(SELECT "uuid", "promotion_uuid", "condition_type", "valeur", "operation", "produit_uuid", "quantite")"
    R"( FROM "promotion_conditions_locales" ORDER BY rowid)";

using ValeurBrute = std::variant<std::monostate, qint64, QString>;

// Every row's columns as values of their stored type.
qint64 lireTout(ConnexionBrute &connexion, sqlite3_stmt *instruction, const TextesBruts &textes,
                std::vector<std::vector<ValeurBrute>> &lignes)
{
    lignes.clear();
    const int colonnes = sqlite3_column_count(instruction);
    int code;
    while ((code = sqlite3_step(instruction)) == SQLITE_ROW) {
        auto &ligne = lignes.emplace_back();
        ligne.reserve(std::size_t(colonnes));
        for (int c = 0; c < colonnes; ++c) {
            switch (sqlite3_column_type(instruction, c)) {
            case SQLITE_INTEGER:
                ligne.emplace_back(qint64(sqlite3_column_int64(instruction, c)));
                break;
            case SQLITE_TEXT:
                ligne.emplace_back(textes.lire(instruction, c));
                break;
            default:
                ligne.emplace_back();
            }
        }
    }
    connexion.verifier(code, SQLITE_DONE);
    sqlite3_reset(instruction);
    return qint64(lignes.size());
}

void lectureBrute(benchmark::State &state, Encodage encodage)
{
    Societe &s = societe();
    ConnexionBrute connexion(s.fichier.chemin(), FichierBanc::cle);
    sqlite3_stmt *instructions[] = {connexion.preparer(selectPromotions), connexion.preparer(selectProduits),
                                    connexion.preparer(selectConditions)};
    const TextesBruts textes(encodage);
    std::vector<std::vector<ValeurBrute>> promotions, produits, conditions;
    qint64 lignes = 0;
    for (auto _ : state) {
        lignes = lireTout(connexion, instructions[0], textes, promotions)
            + lireTout(connexion, instructions[1], textes, produits)
            + lireTout(connexion, instructions[2], textes, conditions);
    }
    state.counters["lignes"] = double(lignes);
}
BENCHMARK_CAPTURE(lectureBrute, utf16, Encodage::utf16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lectureBrute, utf8, Encodage::utf8)->Unit(benchmark::kMillisecond);

} // namespace
