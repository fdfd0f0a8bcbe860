#include "caisse_service.h"
#include "jeu_prix.h"
#include "jeu_promotions.h"
#include "promotions_service.h"

#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

using Json = JeuPromotions::Json;

// The price rules' company with the promotions sown into it, and a basket of
// 30 lines that both take effect on: half of the price rules' basket, then
// half of the promotions' one, as engine lines at their catalogue prices.
struct Societe
{
    Societe()
        : jeu(jeuPrix())
        , promotions(jeu.base(), &JeuPromotions::moment, [] { return QString(); })
        , caisse(jeu.base(), CaisseService::codeAppareil(QStringLiteral("banc")), &JeuPromotions::moment,
                 [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); })
    {
        JeuPromotions::semerPromotions(jeu.base());
        AppDatabase &base = jeu.base();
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
        const Json prix = JeuPromotions::prix(lignesMoteur);
        for (const auto &[uuid, valeur] : prix.items())
            uuidsProduits.push_back(uuid);
        // The rules' store as the till's, and the basket in the database as
        // the till keeps it.
        base.transaction([&] {
            base.insererOuMettreAJour(base.magasinsLocaux(),
                                      MagasinsLocauxCompanion::insert(JeuPrix::magasinUuid, QStringLiteral("Banc"),
                                                                      {.code = QStringLiteral("BANC")}));
            base.supprimerTout(base.panierLignesLocales());
            qint64 ordre = 0;
            for (const Json &ligne : lignesMoteur) {
                const QString produit = QString::fromStdString(ligne.at("produit").get<std::string>());
                const qint64 quantite = ligne.at("quantite_milli").get<qint64>();
                lignes.push_back({.produitUuid = produit, .quantiteMilli = quantite});
                ++ordre;
                base.inserer(base.panierLignesLocales(),
                             PanierLignesLocalesCompanion::insert(
                                 QStringLiteral("ligne-%1").arg(ordre), produit, produit, quantite,
                                 prix.at(produit.toStdString()).get<qint64>(), ordre,
                                 {.remiseMineur = ligne.value("nego", false) ? 100 : 0}));
            }
        });
        caisse.definirClientPanier(JeuPrix::clientUuid);
        caisse.definirContextePanier(JeuPrix::contexteUuid);
    }

    JeuPrix &jeu;
    PromotionsService promotions;
    CaisseService caisse;
    std::vector<LignePrix> lignes;
    Json lignesMoteur = Json::array();
    // The products the till collects for the engine.
    Json uuidsProduits = Json::array();
};

Societe &societe()
{
    static Societe s;
    return s;
}

// The till's own recalculation: the basket's stored lines, their prices by
// the rules for the basket's client and context, then the promotions over
// the products they and the catalogue name, with their stock.
void recalculPanier(benchmark::State &state)
{
    Societe &s = societe();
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
    Societe &s = societe();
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

// The queries of the recalculation by hand, on the same file: the basket's
// lines, their rules, the catalogue's three reads (which a recalculation
// skips while no promotion changed), then the products and the unconfirmed
// outflows of every product the lines and the promotions name.
void requetesBrutes(benchmark::State &state, Encodage encodage, bool avecCatalogue)
{
    Societe &s = societe();
    ConnexionBrute connexion(s.jeu.chemin(), FichierBanc::cle);
    const auto regles = JeuPrix::reglesBrutes(connexion, s.lignes, encodage);
    const auto catalogue = JeuPromotions::catalogueBrut(connexion, encodage);
    sqlite3_stmt *lignes = connexion.preparer(R"(SELECT * FROM "panier_lignes_locales" ORDER BY "ordre")");
    sqlite3_stmt *produits =
        connexion.preparer(R"(SELECT * FROM "produits_locaux" WHERE "uuid" IN (SELECT value FROM json_each(?1)))");
    sqlite3_stmt *sorties = connexion.preparer(
        R"(SELECT "produit_uuid", "prepare", SUM("quantite_milli") FROM "mouvements_stock_locaux")"
        R"( WHERE "confirme" = 0 AND "produit_uuid" IN (SELECT value FROM json_each(?1)) GROUP BY 1, 2)");
    const QString uuids = QString::fromStdString(s.uuidsProduits.dump());
    const auto lire = [&](sqlite3_stmt *instruction) {
        TextesBruts textes(encodage);
        if (sqlite3_bind_parameter_count(instruction) > 0)
            textes.lier(instruction, 1, uuids);
        qint64 lues = 0;
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(instruction)) == SQLITE_ROW) {
            ++lues;
            for (int i = 0; i < sqlite3_column_count(instruction); ++i)
                benchmark::DoNotOptimize(sqlite3_column_value(instruction, i));
        }
        connexion.verifier(code, SQLITE_DONE);
        sqlite3_reset(instruction);
        return lues;
    };
    qint64 reglesLues = 0;
    qint64 lignesCatalogue = 0;
    qint64 produitsLus = 0;
    for (auto _ : state) {
        lire(lignes);
        reglesLues = regles();
        if (avecCatalogue)
            lignesCatalogue = catalogue();
        produitsLus = lire(produits);
        lire(sorties);
    }
    state.counters["regles_lues"] = double(reglesLues);
    state.counters["lignes_catalogue"] = double(lignesCatalogue);
    state.counters["produits_lus"] = double(produitsLus);
}
BENCHMARK_CAPTURE(requetesBrutes, utf16, Encodage::utf16, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(requetesBrutes, utf8, Encodage::utf8, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(requetesBrutes, utf8_sans_catalogue, Encodage::utf8, false)->Unit(benchmark::kMillisecond);

} // namespace
