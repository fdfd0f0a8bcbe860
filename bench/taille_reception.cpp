#include "bench/taille_rangees.h"
#include "bench/taille_societe.h"

#include "caisse/caisse_service.h"
#include "data/donnees_serveur.h"
#include "data/gestion/gestion_serveur.h"
#include "data/produits/recherche_produits.h"
#include "data/sqlite_exception.h"
#include "domain/moyens_paiement.h"
#include "domain/nombre_decimal.h"
#include "sync/ecriture_pages.h"
#include "tests/support/attendre.h"
#include "ui/listes/liste_produits.h"

#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

using Json = nlohmann::ordered_json;
using Chrono = std::chrono::steady_clock;

constexpr int produitsParPage = 500;
constexpr int mesures = 7;
// The pull measured for its event-loop blocks: pages one after the other.
constexpr int pagesParPull = 4;

const char *const articles[] = {"Riz parfume", "Huile vegetale", "Sucre en poudre", "Lait en poudre",
                                "Cafe soluble", "Pates spaghetti", "Savon", "Lessive", "Sardines", "Farine"};
const char *const marques[] = {"Dinor", "Savana", "Ivoire", "Baobab", "Sahel", "Lagune", "Akwaba"};

std::mt19937_64 &hasard()
{
    static std::mt19937_64 generateur{std::random_device{}()};
    return generateur;
}

// Twelve random digits and the EAN-13 check digit: no two products share one.
std::string codeBarreAleatoire()
{
    std::string chiffres = std::to_string(100'000'000'000ULL + hasard()() % 900'000'000'000ULL);
    int somme = 0;
    for (int i = 0; i < 12; ++i)
        somme += (chiffres[std::size_t(i)] - '0') * (i % 2 ? 3 : 1);
    return chiffres + char('0' + (10 - somme % 10) % 10);
}

// 500 new products as the server sends them: random version-4 keys, labels
// and barcodes spread over the whole of their indexes.
Json pageProduits(const QString &famille)
{
    Json changements = Json::array();
    for (int i = 0; i < produitsParPage; ++i) {
        const auto tirage = hasard()();
        const int achat = 100 + int(tirage % 6000) / 25 * 25;
        changements.push_back(
            {{"table", "produits"},
             {"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
             {"operation", "upsert"},
             {"data",
              {{"codebarre", codeBarreAleatoire()},
               {"libelle", std::string(articles[tirage % std::size(articles)]) + ' '
                               + marques[(tirage >> 8) % std::size(marques)] + ' ' + std::to_string(tirage % 100'000)},
               {"famille_uuid", famille.toStdString()},
               {"unite", "unite"},
               {"tva_code", "TVA18"},
               {"prixachatttc", achat},
               {"prixdeventettc", achat * 13 / 10},
               {"quantitestock", int(tirage >> 20) % 500},
               {"quantitealerte", 10},
               {"gestion_stock", true},
               {"type_produit", "Simple"}}}});
    }
    return changements;
}

QString famille(AppDatabase &db)
{
    const auto familles = db.selectionner(db.famillesLocales(), {.limite = 1});
    return familles.empty() ? QString() : familles.front().uuid();
}

// The same rows as the applier writes them, as one insert-or-update each
// with its values bound, made before the clock starts.
struct LigneBrute
{
    QString sql;
    ArgumentsSql valeurs;
};

std::vector<LigneBrute> lignesBrutes(const Json &changements)
{
    const ConversionsServeur conversions{
        .decimal = &NombreDecimal::depuisServeur, .decimalesBase = 0, .maintenant = QDateTime::currentDateTimeUtc()};
    std::vector<LigneBrute> lignes;
    for (const Json &changement : changements) {
        const DonneesServeur lu(changement.at("data"), conversions);
        Colonnes colonnes =
            produitDepuisServeur(QString::fromStdString(changement.at("uuid").get<std::string>()), lu).toColumns();
        QStringList noms;
        QStringList marques;
        QStringList misesAJour;
        LigneBrute ligne;
        for (auto &entree : std::move(colonnes).prendreEntrees()) {
            noms << entree.nom;
            marques << QStringLiteral("?");
            misesAJour << QStringLiteral("%1 = excluded.%1").arg(entree.nom);
            ligne.valeurs.push_back(std::get<ValeurSql>(std::move(entree.valeur)));
        }
        ligne.sql = QStringLiteral("INSERT INTO produits_locaux (%1) VALUES (%2) ON CONFLICT (uuid) DO UPDATE SET %3")
                        .arg(noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", ")),
                             misesAJour.join(QStringLiteral(", ")));
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

// The floor: those statements in one transaction with the cursor, the search
// index written as the program writes it for a page, its commit not synced
// to the disk, as a page's are not (a sale's commit syncs them).
void ecrireBrut(AppDatabase &db, const std::vector<LigneBrute> &lignes)
{
    db.executerSql(QStringLiteral("PRAGMA synchronous = NORMAL"));
    db.transaction([&] {
        RechercheProduits::parLot(db, [&] {
            for (const LigneBrute &ligne : lignes)
                db.connexion().executer(ligne.sql, ligne.valeurs);
        });
        db.ecrireEtat(QStringLiteral("banc.curseur_brut"), QString::number(lignes.size()));
    });
    db.executerSql(QStringLiteral("PRAGMA synchronous = FULL"));
}

// Each write measured starts from a log put back into the file, so that
// none of them pays for the checkpoint of another's pages.
void viderJournal(AppDatabase &db)
{
    db.requeteSql(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

// The page as the pull writes it: read from the server's text on the event
// loop, then written off it.
void ecrirePage(EcriturePages &pages, const std::string &texte, EcrituresRetenues &ecrites)
{
    Json reponse = Json::parse(texte);
    const qint64 curseur = reponse.at("curseur").get<qint64>();
    attendre(pages.ecrire(std::move(reponse.at("changements")), curseur - 1, curseur, ecrites));
}

std::string texteReponse(Json changements, qint64 curseur)
{
    return Json{{"changements", std::move(changements)}, {"curseur", curseur}, {"a_suite", true}}.dump();
}

struct Etendue
{
    double min = 0;
    double mediane = 0;
    double max = 0;
};

Etendue etendue(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return {valeurs.front(), valeurs[valeurs.size() / 2], valeurs.back()};
}

void retenir(const std::string &nom, const std::vector<double> &valeurs)
{
    for (const double valeur : valeurs)
        noterFigure(nom, valeur);
}

// The longest wait of a 5 ms timer while the body runs its event loop.
class SondeBoucle
{
public:
    SondeBoucle()
    {
        _minuterie.setTimerType(Qt::PreciseTimer);
        _minuterie.setInterval(5);
        QObject::connect(&_minuterie, &QTimer::timeout, [this] {
            const auto maintenant = Chrono::now();
            _pire = std::max(_pire, std::chrono::duration<double>(maintenant - _dernier).count());
            _dernier = maintenant;
        });
    }

    double mesurer(const std::function<void()> &corps)
    {
        _pire = 0;
        _dernier = Chrono::now();
        _minuterie.start();
        corps();
        _minuterie.stop();
        return _pire;
    }

private:
    QTimer _minuterie;
    Chrono::time_point _dernier;
    double _pire = 0;
};

QString nouvelUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Per run, alternating: a page written by the pull, the same shape of page
// as raw upserts on the same file, then a pull of four pages with the open
// product list told once at its end, measured by its event-loop blocks, and
// one with a sale (three articles, then paid) every second, measured by
// its longest sale.
void receptionTaille(benchmark::State &state, const SocieteTaille &(*societe)(), const char *nom)
{
    const SocieteTaille &s = societe();
    const auto db = s.ouvrir();
    const QString familleUuid = famille(*db);
    EcriturePages pages(*db, &QDateTime::currentDateTime);
    ListeProduits liste(*db);
    CaisseService caisse(*db, CaisseService::codeAppareil(SocieteTaille::appareilUuid), &QDateTime::currentDateTime,
                         &nouvelUuid);
    SondeBoucle sonde;
    qint64 curseur = db->curseur() + 1;
    EcrituresRetenues ecrites;
    // The first pages read cold pages of the file: the figures are those after them.
    ecrirePage(pages, texteReponse(pageProduits(familleUuid), ++curseur), ecrites);
    ecrireBrut(*db, lignesBrutes(pageProduits(familleUuid)));

    std::vector<double> page;
    std::vector<double> brut;
    std::vector<double> bloc;
    std::vector<double> vente;
    int pagesOccupees = 0;
    int ventesRefusees = 0;
    for (auto _ : state) {
        for (int run = 0; run < mesures; ++run) {
            const std::string texte = texteReponse(pageProduits(familleUuid), ++curseur);
            viderJournal(*db);
            auto debut = Chrono::now();
            ecrirePage(pages, texte, ecrites);
            page.push_back(std::chrono::duration<double>(Chrono::now() - debut).count());

            const auto lignes = lignesBrutes(pageProduits(familleUuid));
            viderJournal(*db);
            debut = Chrono::now();
            ecrireBrut(*db, lignes);
            brut.push_back(std::chrono::duration<double>(Chrono::now() - debut).count());

            std::vector<std::string> textes;
            for (int p = 0; p < pagesParPull; ++p)
                textes.push_back(texteReponse(pageProduits(familleUuid), ++curseur));
            bloc.push_back(sonde.mesurer([&] {
                EcrituresRetenues pull;
                for (const std::string &t : textes)
                    ecrirePage(pages, t, pull);
                db->signalerEcritures(pull);
            }));

            for (std::string &t : textes)
                t = texteReponse(pageProduits(familleUuid), ++curseur);
            double pireVente = 0;
            QTimer ventes;
            QObject::connect(&ventes, &QTimer::timeout, [&] {
                const auto avant = Chrono::now();
                try {
                    for (int i = 0; i < 3; ++i)
                        caisse.ajouterAuPanier(s.produitsPanier()[std::size_t(i)]);
                    caisse.validerVente({{QString(moyens_paiement::especes), 100'000}});
                } catch (const SqliteException &erreur) {
                    ++ventesRefusees;
                    std::fprintf(stderr, "vente refusée pendant la page : %s\n", erreur.what());
                }
                pireVente = std::max(pireVente, std::chrono::duration<double>(Chrono::now() - avant).count());
            });
            ventes.start(1000);
            try {
                for (const std::string &t : textes)
                    ecrirePage(pages, t, ecrites);
            } catch (const SqliteException &erreur) {
                // A disk slow to sync can keep the sales' commits ahead of the page past the busy timeout.
                ++pagesOccupees;
                std::fprintf(stderr, "page refusée pendant les ventes : %s\n", erreur.what());
            }
            ventes.stop();
            vente.push_back(pireVente);
        }
    }
    db->signalerEcritures(ecrites);
    const std::string prefixe = std::string("reception/") + nom;
    retenir(prefixe + "/page", page);
    retenir(prefixe + "/brut", brut);
    retenir(prefixe + "/bloc", bloc);
    retenir(prefixe + "/vente", vente);
    state.counters["page_ms"] = etendue(page).mediane * 1000;
    state.counters["brut_ms"] = etendue(brut).mediane * 1000;
    state.counters["bloc_ms"] = etendue(bloc).max * 1000;
    state.counters["vente_ms"] = etendue(vente).max * 1000;
    state.counters["pages_occupees"] = pagesOccupees;
    state.counters["ventes_refusees"] = ventesRefusees;
}
BENCHMARK_CAPTURE(receptionTaille, vide, &SocieteTaille::vide, "vide")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(receptionTaille, grande, &SocieteTaille::grande, "grande")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

const bool lignesReception = [] {
    ajouterLigne({.libelle = "page tirée de 500 produits neufs, clés v4 aléatoires", .vide = "reception/vide/page",
                  .grande = "reception/grande/page", .objectif = "≤ 1,2× le brut",
                  .reference = "reception/grande/brut", .rapport = " du brut"});
    ajouterLigne({.libelle = "  plancher : les mêmes lignes en insertions brutes, même fichier",
                  .vide = "reception/vide/brut", .grande = "reception/grande/brut"});
    ajouterLigne({.libelle = "bloc le plus long de la boucle pendant un tirage de 4 pages", .vide = "reception/vide/bloc",
                  .grande = "reception/grande/bloc", .objectif = "≤ 50 ms"});
    ajouterLigne({.libelle = "vente la plus longue pendant un tirage de 4 pages", .vide = "reception/vide/vente",
                  .grande = "reception/grande/vente", .objectif = "attente courte"});
    return true;
}();

} // namespace
