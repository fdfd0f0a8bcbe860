#include "bench/taille_rangees.h"
#include "bench/taille_societe.h"

#include "domain/moyens_paiement.h"
#include "sync/appliquer_changements.h"
#include "caisse/caisse_exception.h"
#include "caisse/caisse_service.h"
#include "tests/serveur/changements_catalogue.h"
#include "data/ventes/chiffres_accueil.h"
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/jeu_panier.h"
#include "bench/page_synchro.h"
#include "ui/listes/liste_produits.h"

#include <QCoreApplication>
#include <QListView>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Json = nlohmann::ordered_json;

QString nouvelUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// One open connection per company for the whole run, as the session keeps it.
AppDatabase &base(const SocieteTaille &societe)
{
    static std::map<const SocieteTaille *, std::unique_ptr<AppDatabase>> bases;
    auto &ouverte = bases[&societe];
    if (!ouverte)
        ouverte = societe.ouvrir();
    return *ouverte;
}

CaisseService &caisse(const SocieteTaille &societe)
{
    static std::map<const SocieteTaille *, std::unique_ptr<CaisseService>> caisses;
    auto &service = caisses[&societe];
    if (!service)
        service = std::make_unique<CaisseService>(base(societe), CaisseService::codeAppareil(SocieteTaille::appareilUuid),
                                                  &QDateTime::currentDateTime, &nouvelUuid);
    return *service;
}

// Each row's call, kept apart so that it follows the code it measures.

ChiffresAccueil chiffresAccueil(AppDatabase &db)
{
    return chiffresLocaux(db, QDateTime::currentDateTime());
}

// A change of one product shown: its commit, then what the open list does
// with the rows it wrote.
void changerProduitAffiche(ListeProduits &liste, AppDatabase &db, qint64 prix)
{
    const auto &table = db.produitsLocaux();
    const QString uuid = liste.index(0).data(ListeProduits::uuidRole).toString();
    db.mettreAJour(table, ProduitsLocauxCompanion{.prixVenteMineur = prix}, table.uuid().egal(uuid));
}

void frapperListe(ListeProduits &liste, const QString &recherche)
{
    liste.filtrer(recherche, false);
}

std::vector<ProduitLocal> rechercherCaisse(CaisseService &service, const QString &texte)
{
    return service.rechercher(texte);
}

void appliquerPage(AppDatabase &db, const Json &page)
{
    db.transaction([&] { appliquerChangements(db, page); });
}

VenteLocale vendre(CaisseService &service)
{
    return service.validerVente({{QString(moyens_paiement::especes), 100'000}});
}

PanierCalcule recalculerPanier(CaisseService &service)
{
    return service.panierCalcule();
}

// The home page's key figures.
void chiffres(benchmark::State &state, const SocieteTaille &societe)
{
    AppDatabase &db = base(societe);
    ChiffresAccueil resultat;
    for (auto _ : state)
        resultat = chiffresAccueil(db);
    state.counters["ventes_mois"] = double(resultat.ventesMois);
    state.counters["produits"] = double(resultat.nbProduits);
}
const bool mesureChiffres = mesurerSurLesDeux("chiffres", &chiffres, [](auto *b) {
    b->Unit(benchmark::kMillisecond)->Iterations(5);
});

// The same figures as aggregates by hand: what they need at the least.
void chiffresBruts(benchmark::State &state, const SocieteTaille &societe)
{
    ConnexionBrute connexion(societe.chemin(), FichierBanc::cle);
    sqlite3_stmt *ventes = connexion.preparer(
        "SELECT count(*), total(total_mineur) FROM ventes_locales WHERE statut = 'valide' AND vendu_le >= ?");
    sqlite3_stmt *stock = connexion.preparer(
        "SELECT count(*), total(stock_milli * prix_achat_mineur / 1000) FROM produits_locaux WHERE statut = 'ac'");
    const qint64 debutMois = QDateTime(QDate::currentDate().addDays(1 - QDate::currentDate().day()), QTime(0, 0))
                                 .toSecsSinceEpoch();
    for (auto _ : state) {
        sqlite3_bind_int64(ventes, 1, debutMois);
        for (sqlite3_stmt *instruction : {ventes, stock}) {
            connexion.verifier(sqlite3_step(instruction), SQLITE_ROW);
            benchmark::DoNotOptimize(sqlite3_column_double(instruction, 1));
            sqlite3_reset(instruction);
        }
    }
}
const bool mesureChiffresBruts = mesurerSurLesDeux("chiffresBruts", &chiffresBruts, [](auto *b) {
    b->Unit(benchmark::kMillisecond);
});

// The product list as it opens: a change of a product it shows.
void listeApresChangement(benchmark::State &state, const SocieteTaille &societe)
{
    AppDatabase &db = base(societe);
    ListeProduits liste(db);
    qint64 prix = 100;
    for (auto _ : state)
        changerProduitAffiche(liste, db, ++prix);
    state.counters["lignes_affichees"] = double(liste.rowCount());
}
const bool mesureListeApresChangement = mesurerSurLesDeux("listeApresChangement", &listeApresChangement,
                                                           [](auto *b) { b->Unit(benchmark::kMillisecond); });

// What the user types into both searches, one key at a time: the argument is
// how many characters are in.
QString frappe(const benchmark::State &state)
{
    return QStringLiteral("riz parf").left(int(state.range(0)));
}

// A keystroke in the list's search, from the text one key shorter, until the
// first matching row is painted (or the walk found none): the walk's later
// turns, when it needs them, are counted in.
void listeFrappe(benchmark::State &state, const SocieteTaille &societe)
{
    ListeProduits liste(base(societe));
    QListView vue;
    vue.setModel(&liste);
    vue.resize(800, 600);
    vue.show();
    const QString texte = frappe(state);
    for (auto _ : state) {
        state.PauseTiming();
        frapperListe(liste, texte.chopped(1));
        state.ResumeTiming();
        frapperListe(liste, texte);
        while (liste.rowCount() == 0 && liste.canFetchMore({}))
            QCoreApplication::processEvents();
        vue.viewport()->repaint();
    }
    state.counters["lignes_affichees"] = double(liste.rowCount());
}
const bool mesureListeFrappe = mesurerSurLesDeux("listeFrappe", &listeFrappe, [](auto *b) {
    b->DenseRange(1, 8)->Unit(benchmark::kMillisecond);
});

// The till's search as the text is typed.
void rechercheCaisse(benchmark::State &state, const SocieteTaille &societe)
{
    CaisseService &service = caisse(societe);
    const QString texte = frappe(state);
    std::size_t trouves = 0;
    for (auto _ : state)
        trouves = rechercherCaisse(service, texte).size();
    state.counters["trouves"] = double(trouves);
}
const bool mesureRechercheCaisse = mesurerSurLesDeux("rechercheCaisse", &rechercheCaisse, [](auto *b) {
    b->DenseRange(1, 8)->Unit(benchmark::kMillisecond);
});

// One pulled page of 500 changes; a new page each time, so that every
// one inserts, as the pull of a company's day does. The empty side is a file
// of its own, which the pages leave as small as it was.
void pagePull(benchmark::State &state, const SocieteTaille &societe)
{
    static int numero = int(QDateTime::currentSecsSinceEpoch() % 10'000) * 100;
    const bool vide = &societe == &SocieteTaille::vide();
    FichierBanc fichier;
    const auto propre = vide ? fichier.ouvrirSociete() : nullptr;
    AppDatabase &db = vide ? *propre : base(societe);
    // The first page after the opening reads cold pages of the file: the
    // figure is that of the pages after it.
    appliquerPage(db, pageSynchro(++numero));
    for (auto _ : state) {
        state.PauseTiming();
        const Json page = pageSynchro(++numero);
        if (vide) {
            for (const QString &table : tablesPageSynchro())
                db.executerSql(QStringLiteral("DELETE FROM ") + table);
        }
        state.ResumeTiming();
        appliquerPage(db, page);
    }
    state.SetItemsProcessed(state.iterations() * taillePageSynchro);
}
const bool mesurePagePull = mesurerSurLesDeux("pagePull", &pagePull, [](auto *b) { b->Unit(benchmark::kMillisecond); });

// The first day after every sale the file holds, this till's and the
// company's.
QDate premierJourLibre(AppDatabase &db)
{
    const auto lignes = db.requeteSql(
        QStringLiteral("SELECT max(m) FROM (SELECT max(vendu_le) AS m FROM ventes_locales "
                       "UNION ALL SELECT max(vendu_le) FROM ventes_societe_locales)"));
    const ValeurSql &plusTard = lignes.at(0).valeurs().at(0);
    if (estNul(plusTard))
        return QDate::currentDate().addDays(1);
    return QDateTime::fromSecsSinceEpoch(std::get<qint64>(plusTard)).toLocalTime().date().addDays(1);
}

// The till on a clock of its own, at a day no sale of the file reaches yet,
// moved on a day before each sale: every sale is its day's first, and finds
// no counter of the day.
class CaisseJourNeuf
{
public:
    explicit CaisseJourNeuf(AppDatabase &db)
        : _jour(premierJourLibre(db))
        , _service(db, CaisseService::codeAppareil(SocieteTaille::appareilUuid),
                   [this] { return QDateTime(_jour, QTime(10, 0)); }, &nouvelUuid)
    {
    }

    CaisseService &service() { return _service; }
    void jourSuivant() { _jour = _jour.addDays(1); }

private:
    QDate _jour;
    CaisseService _service;
};

CaisseJourNeuf &caisseJourNeuf(const SocieteTaille &societe)
{
    static std::map<const SocieteTaille *, std::unique_ptr<CaisseJourNeuf>> caisses;
    auto &caisse = caisses[&societe];
    if (!caisse)
        caisse = std::make_unique<CaisseJourNeuf>(base(societe));
    return *caisse;
}

// A sale of three articles: the first of a new day (its counter recovered
// from the sales' numbers) or a following one, on today's till.
void vente(benchmark::State &state, const SocieteTaille &s, bool premiere)
{
    CaisseService &service = premiere ? caisseJourNeuf(s).service() : caisse(s);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 3; ++i)
            service.ajouterAuPanier(s.produitsPanier()[std::size_t(i)]);
        if (premiere)
            caisseJourNeuf(s).jourSuivant();
        state.ResumeTiming();
        benchmark::DoNotOptimize(vendre(service));
    }
}
const bool mesurePremiereVente = mesurerSurLesDeux(
    "premiereVente", [](benchmark::State &state, const SocieteTaille &s) { vente(state, s, true); },
    [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(5); });
const bool mesureVenteSuivante = mesurerSurLesDeux(
    "venteSuivante", [](benchmark::State &state, const SocieteTaille &s) { vente(state, s, false); },
    [](auto *b) { b->Unit(benchmark::kMillisecond); });

// The till's recalculation of a 30-line basket over 50,000 products, 2,000
// rules and 500 promotions.
void panier(benchmark::State &state)
{
    JeuPanier &p = jeuPanier();
    PanierCalcule calcule;
    for (auto _ : state)
        calcule = recalculerPanier(p.caisse);
    state.counters["lignes"] = double(calcule.lignes.size());
    state.counters["reductions"] = double(calcule.reductions.size());
}
const bool mesurePanier = mesurerSeul("panier", &panier, [](auto *b) { b->Unit(benchmark::kMillisecond); });

// The same right after each change of a promotion: the catalogue follows it.
void panierApresPromotion(benchmark::State &state)
{
    JeuPanier &p = jeuPanier();
    AppDatabase &db = p.jeu.base();
    const auto &promotions = db.promotionsLocales();
    const QString uuid = QString::fromStdString(p.promotions.catalogue().at(0).at("uuid").get<std::string>());
    qint64 valeur = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.mettreAJour(promotions, PromotionsLocalesCompanion{.valeurMaxMineur = ++valeur}, promotions.uuid().egal(uuid));
        state.ResumeTiming();
        benchmark::DoNotOptimize(recalculerPanier(p.caisse));
    }
}
const bool mesurePanierApresPromotion = mesurerSeul("panierApresPromotion", &panierApresPromotion,
                                                    [](auto *b) { b->Unit(benchmark::kMillisecond); });

// The queries it needs by hand on the same file, the catalogue's included.
void panierBrut(benchmark::State &state)
{
    const JeuPanier &p = jeuPanier();
    ConnexionBrute connexion(p.jeu.chemin(), FichierBanc::cle);
    const auto requetes = p.requetesBrutes(connexion, Encodage::utf8, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(requetes());
}
const bool mesurePanierBrut = mesurerSeul("panierBrut", &panierBrut, [](auto *b) { b->Unit(benchmark::kMillisecond); });

// A first load of 100,000 changes into a new file, page by page, each in
// its transaction with its cursor: the first ten pages against the last ten.
void premierChargement(benchmark::State &state)
{
    constexpr int pagesComparees = 10;
    const Json changements = changementsCatalogue(100'000, 11);
    std::vector<Json> pages;
    for (std::size_t debut = 0; debut < changements.size(); debut += taillePageSynchro) {
        Json page = Json::array();
        for (std::size_t i = debut; i < std::min(changements.size(), debut + taillePageSynchro); ++i)
            page.push_back(changements[i]);
        pages.push_back(std::move(page));
    }
    for (auto _ : state) {
        FichierBanc fichier;
        const auto db = fichier.ouvrirSociete();
        std::vector<double> secondes;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const auto debut = std::chrono::steady_clock::now();
            db->transaction([&] {
                appliquerChangements(*db, pages[p]);
                db->ecrireEtat(QStringLiteral("curseur"), QString::number((p + 1) * taillePageSynchro));
            });
            secondes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
        }
        double premieres = 0;
        double dernieres = 0;
        for (int i = 0; i < pagesComparees; ++i) {
            premieres += secondes[std::size_t(i)] / pagesComparees;
            dernieres += secondes[secondes.size() - 1 - std::size_t(i)] / pagesComparees;
        }
        noterFigure("premierChargement/premieres", premieres);
        noterFigure("premierChargement/dernieres", dernieres);
        state.counters["ms_premieres_pages"] = premieres * 1000;
        state.counters["ms_dernieres_pages"] = dernieres * 1000;
    }
}
const bool mesurePremierChargement = mesurerSeul("premierChargement", &premierChargement, [](auto *b) {
    b->Unit(benchmark::kMillisecond)->Iterations(1);
});

// The rows of these measures, in the table's order.
const bool lignes = [] {
    ajouterLigne({.libelle = "chiffres de l'accueil", .vide = "chiffres/vide", .grande = "chiffres/grande",
                  .objectif = "agrégats indexés, ≤ 50 ms, ≤ 2× le brut", .reference = "chiffresBruts/grande",
                  .rapport = " du brut"});
    ajouterLigne({.libelle = "chiffres de l'accueil, brut (agrégats à la main)", .vide = "chiffresBruts/vide",
                  .grande = "chiffresBruts/grande", .objectif = "référence"});
    ajouterLigne({.libelle = "liste des produits : requête et lignes après un changement",
                  .vide = "listeApresChangement/vide", .grande = "listeApresChangement/grande",
                  .objectif = "< 16 ms après un changement"});
    for (int n = 1; n <= 8; ++n) {
        const std::string suffixe = "/" + std::to_string(n);
        ajouterLigne({.libelle = "liste des produits : frappe « " + QStringLiteral("riz parf").left(n).toStdString()
                                     + " » jusqu'à la première ligne affichée",
                      .vide = "listeFrappe/vide" + suffixe, .grande = "listeFrappe/grande" + suffixe,
                      .objectif = "< 50 ms"});
    }
    for (int n = 1; n <= 8; ++n) {
        const std::string suffixe = "/" + std::to_string(n);
        ajouterLigne({.libelle = "recherche de caisse « " + QStringLiteral("riz parf").left(n).toStdString() + " »",
                      .vide = "rechercheCaisse/vide" + suffixe, .grande = "rechercheCaisse/grande" + suffixe,
                      .objectif = "< 16 ms une frappe"});
    }
    // Its keys follow each other; the goal stands on the page with the server's random keys.
    ajouterLigne({.libelle = "une page tirée de 500 changements", .vide = "pagePull/vide", .grande = "pagePull/grande",
                  .objectif = "voir la page aux clés aléatoires"});
    ajouterLigne({.libelle = "première vente du jour", .vide = "premiereVente/vide", .grande = "premiereVente/grande",
                  .objectif = "≤ 2× une vente suivante", .reference = "venteSuivante/grande",
                  .rapport = " d'une suivante"});
    ajouterLigne({.libelle = "vente suivante", .vide = "venteSuivante/vide", .grande = "venteSuivante/grande",
                  .objectif = "référence"});
    ajouterLigne({.libelle = "panierCalcule, 30 lignes, 50 000 produits, 2 000 règles, 500 promotions",
                  .grande = "panier", .objectif = "< 16 ms, ≤ 2× les requêtes brutes", .reference = "panierBrut",
                  .rapport = " du brut"});
    ajouterLigne({.libelle = "panierCalcule juste après un changement de promotion", .grande = "panierApresPromotion",
                  .objectif = "< 16 ms", .reference = "panier", .rapport = " du panier sans changement"});
    ajouterLigne({.libelle = "panierCalcule, requêtes brutes", .grande = "panierBrut", .objectif = "référence"});
    ajouterLigne({.libelle = "premier chargement de 100 000 changements : dix premières pages (vide) / dix dernières "
                             "(grande)",
                  .vide = "premierChargement/premieres", .grande = "premierChargement/dernieres",
                  .objectif = "dernières pages ≤ 2× les premières"});
    return true;
}();

} // namespace
