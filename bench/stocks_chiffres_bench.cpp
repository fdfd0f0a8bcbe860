/*
 * Times two stock figures, the value of the stock and the products in alert, through StocksService
 * and through hand-written SQL on a raw connection. Both sides read the same company file, filled
 * once on the first call to catalogue(). Each raw figure comes in two query shapes, one subquery
 * per product or one grouped join, so that the service is set against the better of them. The
 * counters show the result beside the time, which lets the variants be checked against each other.
 */
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"

#include "stocks/stocks_service.h"

#include <QRandomGenerator>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreProduits = 50'000;
constexpr int nombreMouvements = 200'000;

// A catalogue of 50,000 products, two in three with an alert quantity, and
// 200,000 outflows of sales, one in five still waiting for the server: filled
// once through the tables, for every benchmark of this file.
struct Catalogue
{
    Catalogue()
        : base(fichier.ouvrirSociete())
    {
        // A fixed seed gives the same data at every run. The draws follow one another, so adding
        // or moving one changes all the values after it.
        QRandomGenerator hasard(12);
        base->transaction([&] {
            for (int i = 0; i < nombreProduits; ++i) {
                // Stock runs from -5,000 to 94,999, so some products start below zero. One product
                // in nine is inactive.
                ProduitsLocauxCompanion autres{.cmupDix = hasard.bounded(50'000'000),
                                               .stockMilli = hasard.bounded(100'000) - 5'000,
                                               .statut = i % 9 ? texteDe(ProduitLocalStatut::ac)
                                                               : texteDe(ProduitLocalStatut::in)};
                if (i % 3)
                    autres.quantiteAlerteMilli = hasard.bounded(12'000);
                base->inserer(base->produitsLocaux(),
                              ProduitsLocauxCompanion::insert(uuid(i), QStringLiteral("Produit %1").arg(i), autres));
            }
            // Three movements in a row share a sale and an operation: 0, 1 and 2 belong to v-0 and
            // op-0. Those whose number is a multiple of 5 are unconfirmed, 40,000 in all.
            for (int i = 0; i < nombreMouvements; ++i)
                base->inserer(base->mouvementsStockLocaux(),
                              MouvementsStockLocauxCompanion::insert(
                                  QStringLiteral("m-%1").arg(i), uuid(int(hasard.bounded(nombreProduits))),
                                  hasard.bounded(1, 3'000), QStringLiteral("v-%1").arg(i / 3),
                                  QStringLiteral("op-%1").arg(i / 3), {.confirme = i % 5 != 0}));
        });
        // Gathers the statistics SQLite's planner uses to choose its indexes. It comes after the
        // filling, since on empty tables it would have nothing to count, and the raw connections
        // opened later on the file can use them too.
        base->executerSql(QStringLiteral("ANALYZE"));
    }

    // The number is padded with '0' characters to the 16 bytes of a UUID, whose bytes are then
    // those characters' codes: 42 ends in ...3432. The same i gives the same text, which is how
    // movements find their product.
    static QString uuid(int i) { return QUuid::fromRfc4122(QByteArray::number(i).rightJustified(16, '0')).toString(QUuid::WithoutBraces); }

    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
    // The initializer uses *base, so service must stay declared after it.
    StocksService service{*base, &QDateTime::currentDateTime, [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }};
};

Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}

void valeurCouche(benchmark::State &state)
{
    StocksService &service = catalogue().service;
    qint64 valeur = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(valeur = service.valeurStock());
    state.counters["valeur"] = double(valeur);
}

void alertesCouche(benchmark::State &state)
{
    StocksService &service = catalogue().service;
    std::size_t alertes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(alertes = service.produitsEnAlerte().size());
    state.counters["alertes"] = double(alertes);
}

// What a careful raw caller writes by hand: the outflows still waiting read
// per product through the index, or grouped once and joined.
constexpr const char *valeurParProduit =
    "SELECT COALESCE(SUM((s * c + 5000000) / 10000000), 0) FROM (SELECT p.cmup_dix AS c, p.stock_milli - "
    "COALESCE((SELECT SUM(m.quantite_milli) FROM mouvements_stock_locaux m WHERE m.confirme = 0 "
    "AND m.produit_uuid = p.uuid), 0) AS s FROM produits_locaux p) WHERE s > 0";
// Adding half the divisor rounds each product to the nearest unit before the sum: s = 1,500 and c
// = 25,000 give 42,500,000 / 10,000,000 = 4, for an exact 3.75. The left join keeps products
// without waiting outflows, whose missing sum counts as 0. Products at or below zero add nothing.
constexpr const char *valeurGroupee =
    "SELECT COALESCE(SUM((s * c + 5000000) / 10000000), 0) FROM (SELECT p.cmup_dix AS c, p.stock_milli - "
    "COALESCE(m.sorties, 0) AS s FROM produits_locaux p LEFT JOIN (SELECT produit_uuid, SUM(quantite_milli) AS sorties "
    "FROM mouvements_stock_locaux WHERE confirme = 0 GROUP BY produit_uuid) m ON m.produit_uuid = p.uuid) WHERE s > 0";
// Only active products with an alert quantity of at least 1 are kept; a null quantity fails that
// test too. The product is in alert when its stock less the waiting outflows is at or below the
// quantity, equality included.
constexpr const char *alertesParProduit =
    "SELECT * FROM (SELECT p.*, p.stock_milli - COALESCE((SELECT SUM(m.quantite_milli) FROM mouvements_stock_locaux m "
    "WHERE m.confirme = 0 AND m.produit_uuid = p.uuid), 0) AS s FROM produits_locaux p WHERE p.statut = 'ac' "
    "AND p.quantite_alerte_milli >= 1) WHERE s <= quantite_alerte_milli ORDER BY s";
constexpr const char *alertesGroupees =
    "SELECT * FROM (SELECT p.*, p.stock_milli - COALESCE(m.sorties, 0) AS s FROM produits_locaux p LEFT JOIN "
    "(SELECT produit_uuid, SUM(quantite_milli) AS sorties FROM mouvements_stock_locaux WHERE confirme = 0 "
    "GROUP BY produit_uuid) m ON m.produit_uuid = p.uuid WHERE p.statut = 'ac' AND p.quantite_alerte_milli >= 1) "
    "WHERE s <= quantite_alerte_milli ORDER BY s";

void valeurBrut(benchmark::State &state, const char *sql)
{
    Catalogue &c = catalogue();
    ConnexionBrute connexion(c.fichier.chemin(), FichierBanc::cle);
    sqlite3_stmt *requete = connexion.preparer(sql);
    qint64 valeur = 0;
    for (auto _ : state) {
        // An aggregate without GROUP BY gives exactly one row, even over no products, so anything
        // but SQLITE_ROW is an error.
        connexion.verifier(sqlite3_step(requete), SQLITE_ROW);
        benchmark::DoNotOptimize(valeur = sqlite3_column_int64(requete, 0));
        // Makes the statement ready to run again; without it the next step would report the end of
        // this run, not a new row.
        sqlite3_reset(requete);
    }
    state.counters["valeur"] = double(valeur);
}

// Every column of each row read into the values a caller keeps: texts as
// QString, integers as they are.
void alertesBrut(benchmark::State &state, const char *sql)
{
    Catalogue &c = catalogue();
    ConnexionBrute connexion(c.fichier.chemin(), FichierBanc::cle);
    sqlite3_stmt *requete = connexion.preparer(sql);
    const int colonnes = sqlite3_column_count(requete);
    std::size_t alertes = 0;
    for (auto _ : state) {
        // Built anew each turn, so that allocating and freeing the rows count in the time, as they
        // would for a caller.
        std::vector<std::vector<QVariant>> lignes;
        while (sqlite3_step(requete) == SQLITE_ROW) {
            std::vector<QVariant> ligne;
            ligne.reserve(std::size_t(colonnes));
            for (int i = 0; i < colonnes; ++i) {
                switch (sqlite3_column_type(requete, i)) {
                case SQLITE_INTEGER: ligne.emplace_back(qint64(sqlite3_column_int64(requete, i))); break;
                case SQLITE_TEXT:
                    // SQLite's text pointer does not outlive the next step, so the text is copied
                    // into a QString at once.
                    ligne.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(requete, i)),
                                                         sqlite3_column_bytes(requete, i)));
                    break;
                // A null becomes an invalid QVariant, which keeps the columns in their places.
                default: ligne.emplace_back(); break;
                }
            }
            lignes.push_back(std::move(ligne));
        }
        sqlite3_reset(requete);
        benchmark::DoNotOptimize(alertes = lignes.size());
    }
    state.counters["alertes"] = double(alertes);
}

} // namespace

// Three repetitions of each variant show how much the times vary from one to the next.
BENCHMARK(valeurCouche)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(valeurBrut, parProduit, valeurParProduit)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(valeurBrut, groupee, valeurGroupee)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(alertesCouche)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alertesBrut, parProduit, alertesParProduit)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alertesBrut, groupee, alertesGroupees)->Repetitions(3)->Unit(benchmark::kMillisecond);
