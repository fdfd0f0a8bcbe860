/*
 * Times an inventory of 5,000 products from creation through count to validation, once through
 * StocksService and once as hand-written SQLite statements. Societe sets up a company and drives
 * the service. For the raw side, one untimed service pass is run first and the rows it left are
 * kept, so that the raw statements write the service's own results instead of working them out
 * again. Before each pass both sides empty the same three tables and put the products' stock back,
 * with the clock paused. Each reports the final stock of product 7, so that the two results can be
 * compared.
 */
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/textes_bruts.h"

#include "stocks/stocks_service.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int nombreProduits = 5000;
const QString famille = QStringLiteral("fam-epicerie");
const QString date = QStringLiteral("2026-03-29");

QString produitUuid(int i)
{
    // The number sits in six digits right after "p-", as in p-000007-riz-parfumé for 7. comptage()
    // cuts it out by position, so the prefix and the width must not change alone.
    return QStringLiteral("p-%1-riz-parfumé").arg(i, 6, 10, QLatin1Char('0'));
}

qint64 stockInitial(int i)
{
    // Runs from 0 to 120000 and starts again every 97 products; product 7 gets 8750. remiseAZero
    // holds the same formula in SQL, and the two have to change together.
    return qint64(i % 97) * 1250;
}

qint64 cmup(int i)
{
    return qint64(i % 13) * 15000 + 10000;
}

// Every other line counted a little off its book quantity, as a real count is.
qint64 compte(int i)
{
    // The offset goes from 0 to 1000 in steps of 250 and is never negative, so a product with no
    // stock cannot get a count below zero. Product 7 gives 8750 + (2 - 2) * 250 + 500 = 9250,
    // while a multiple of 5 keeps its book quantity.
    return stockInitial(i) + qint64(i % 5 - 2) * 250 + 500;
}

// Gives stockInitial() again without binding 5,000 values. It relies on product i having rowid i +
// 1, which holds because both sides insert the products in order into an empty table: rowid 8
// gives 7 % 97 * 1250 = 8750.
const char *const remiseAZero = R"(UPDATE "produits_locaux" SET "stock_milli" = ("rowid" - 1) % 97 * 1250)";

// A company with one family of 5,000 products and every inventory right.
struct Societe
{
    // The order of these members matters: the base is opened from the file, and the service takes
    // the base and a generator that uses the counter. They are destroyed in reverse, so the
    // service goes before the base and the base before the file.
    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base = fichier.ouvrirSociete();
    int uuids = 0;
    // The generator captures this, so a Societe has to stay at its address. Its uuids are a plain
    // count: the first one ends in 000000000001.
    StocksService stocks{*base, &QDateTime::currentDateTime,
                         [this] { return QStringLiteral("7e3d5c1a-0b7d-4c3e-9f5a-%1").arg(++uuids, 12, 10, QLatin1Char('0')); }};

    Societe()
    {
        AppDatabase &b = *base;
        // One transaction for the whole set-up, with the family written before the products that
        // name it.
        b.transaction([&] {
            for (const QString &code : {QStringLiteral("inventaire.create"), QStringLiteral("inventaire.valider")})
                b.inserer(b.droitsLocaux(), DroitsLocauxCompanion::insert(code));
            b.inserer(b.famillesLocales(), FamillesLocalesCompanion::insert(famille, QStringLiteral("Épicerie fine")));
            for (int i = 0; i < nombreProduits; ++i)
                b.inserer(b.produitsLocaux(),
                          ProduitsLocauxCompanion::insert(produitUuid(i), QStringLiteral("Riz parfumé %1").arg(i),
                                                          {.familleUuid = famille,
                                                           .cmupDix = cmup(i),
                                                           .stockMilli = stockInitial(i)}));
        });
    }

    // Puts the company back to its state before an inventory. Validation replaces the products'
    // stock with the counts, so without the reset a second pass would start from the counted
    // quantities.
    void repartir()
    {
        base->supprimerTout(base->inventaireDetailsLocaux());
        base->supprimerTout(base->inventairesLocaux());
        base->supprimerTout(base->outboxOps());
        base->executerSql(QString::fromUtf8(remiseAZero), {}, {base->produitsLocaux().nomSql()});
        // Each pass hands out the same uuids again, which is possible because the rows that held
        // them have just been deleted.
        uuids = 0;
    }

    // The count of every line, from the rows its creation wrote.
    StocksService::Comptage comptage(const QString &inventaire)
    {
        const auto &details = base->inventaireDetailsLocaux();
        StocksService::Comptage lignes;
        // The service chose the uuids of the lines, so they are read back here. The product number
        // comes from the product's uuid: p-000007-riz-parfumé gives "000007", then 7, and a count
        // of 9250.
        for (const InventaireDetailLocal &ligne :
             base->selectionner(details, {.condition = details.inventaireUuid().egal(inventaire)}))
            lignes.emplace_back(ligne.uuid(), compte(ligne.produitUuid().mid(2, 6).toInt()));
        return lignes;
    }

    // Creation, count and validation through the service: three transactions.
    void inventorier()
    {
        const QString uuid = stocks.creerInventaire(date, std::nullopt, famille);
        // The argument is built inside the timed part, so reading the lines back is included in
        // the service's time.
        stocks.compterInventaire(uuid, comptage(uuid));
        stocks.validerInventaire(uuid);
    }
};

void inventaireValideService(benchmark::State &state)
{
    Societe societe;
    for (auto _ : state) {
        state.PauseTiming();
        societe.repartir();
        state.ResumeTiming();
        societe.inventorier();
    }
    state.SetItemsProcessed(state.iterations() * nombreProduits);
    state.counters["stock_valide"] = double(societe.stocks.stockAffiche(produitUuid(7)));
}

// What the service wrote, row by row, for the raw caller to write again.
struct Ecritures
{
    InventaireLocal inventaire;
    std::vector<InventaireDetailLocal> lignes;
    // In the order the service queued them: creation, count, validation. The raw side picks them
    // by position.
    std::vector<OutboxOp> operations;
};

// Runs the service once on a company of its own, on the first call, and keeps the rows by value
// after that company is gone. The company is new, so the only inventory in it is the one just
// made, and front() finds it.
const Ecritures &ecritures()
{
    static const Ecritures e = [] {
        Societe societe;
        societe.inventorier();
        AppDatabase &b = *societe.base;
        // The order is asked for because SQL promises none without it, and a swapped operation
        // would land in the wrong transaction.
        return Ecritures{b.selectionner(b.inventairesLocaux()).front(), b.selectionner(b.inventaireDetailsLocaux()),
                         b.selectionner(b.outboxOps(), {.ordre = {b.outboxOps().id().croissant()}})};
    }();
    return e;
}

constexpr const char *insertionInventaire =
    R"(INSERT INTO "inventaires_locaux" ("uuid", "date_inventaire", "designation", "famille_uuid") VALUES (?, ?, ?, ?))";
constexpr const char *insertionLigne =
    R"(INSERT INTO "inventaire_details_locaux" ("uuid", "inventaire_uuid", "produit_uuid", "quantite_stock_milli", )"
    R"("cmup_dix") VALUES (?, ?, ?, ?, ?))";
constexpr const char *comptageLigne =
    R"(UPDATE "inventaire_details_locaux" SET "quantite_inventaire_milli" = ?, "ecart_positif_mineur" = ?, )"
    R"("ecart_negatif_mineur" = ?, "montant_mineur" = ?, "commentaire" = ? WHERE "uuid" = ?)";
constexpr const char *stockProduit = R"(UPDATE "produits_locaux" SET "stock_milli" = ? WHERE "uuid" = ?)";
constexpr const char *validation =
    R"(UPDATE "inventaires_locaux" SET "statut" = 'valide', "valeur_stock_mineur" = ?, )"
    R"("valeur_ecart_positif_mineur" = ?, "valeur_ecart_negatif_mineur" = ? WHERE "uuid" = ?)";
constexpr const char *insertionOperation =
    R"(INSERT INTO "outbox_ops" ("op_uuid", "type", "payload", "annulation", "cree_le") VALUES (?, ?, ?, ?, ?))";

// The same rows written by hand: the inventory and its lines, their counts,
// the products' stock and the inventory's sums, each step with its outbox
// row and its undo text, in three transactions.
void inventaireValideBrut(benchmark::State &state, Encodage encodage)
{
    // Fetched before the loop, so the service pass behind it is never timed.
    const Ecritures &e = ecritures();
    FichierBanc fichier;
    {
        // The schema is made at the first statement of a new file.
        const auto schema = fichier.ouvrirSociete();
        // The value read is dropped; the call is there to run that first statement. The block then
        // closes this handle before the raw connection opens the file.
        schema->lireEtat(QStringLiteral("schema"));
    }
    ConnexionBrute connexion(fichier.chemin(), FichierBanc::cle);
    {
        auto *produit = connexion.preparer(
            R"(INSERT INTO "produits_locaux" ("uuid", "libelle", "famille_uuid", "cmup_dix", "stock_milli") VALUES (?, ?, ?, ?, ?))");
        TextesBruts textes(encodage);
        connexion.executer("BEGIN IMMEDIATE");
        // Inserting in order of i gives the rowids that remiseAZero counts on.
        for (int i = 0; i < nombreProduits; ++i) {
            textes.lier(produit, 1, produitUuid(i));
            textes.lier(produit, 2, QStringLiteral("Riz parfumé %1").arg(i));
            textes.lier(produit, 3, famille);
            sqlite3_bind_int64(produit, 4, cmup(i));
            sqlite3_bind_int64(produit, 5, stockInitial(i));
            connexion.verifier(sqlite3_step(produit), SQLITE_DONE);
            sqlite3_reset(produit);
        }
        connexion.executer("COMMIT");
    }
    auto *inventaire = connexion.preparer(insertionInventaire);
    auto *ligne = connexion.preparer(insertionLigne);
    auto *comptage = connexion.preparer(comptageLigne);
    auto *stock = connexion.preparer(stockProduit);
    auto *sommes = connexion.preparer(validation);
    auto *operation = connexion.preparer(insertionOperation);
    const InventaireLocal &inv = e.inventaire;
    for (auto _ : state) {
        state.PauseTiming();
        connexion.executer(R"(DELETE FROM "inventaire_details_locaux")");
        connexion.executer(R"(DELETE FROM "inventaires_locaux")");
        connexion.executer(R"(DELETE FROM "outbox_ops")");
        connexion.executer(remiseAZero);
        state.ResumeTiming();
        TextesBruts textes(encodage);
        // Called last in each transaction, so an operation is committed together with the rows it
        // goes with.
        const auto enfiler = [&](const OutboxOp &op) {
            textes.lier(operation, 1, op.opUuid());
            textes.lier(operation, 2, op.type());
            textes.lier(operation, 3, op.payload());
            textes.lier(operation, 4, op.annulation());
            sqlite3_bind_int64(operation, 5, op.creeLe().toSecsSinceEpoch());
            connexion.verifier(sqlite3_step(operation), SQLITE_DONE);
            sqlite3_reset(operation);
        };

        connexion.executer("BEGIN IMMEDIATE");
        textes.lier(inventaire, 1, inv.uuid());
        textes.lier(inventaire, 2, inv.dateInventaire());
        textes.lier(inventaire, 3, inv.designation());
        textes.lier(inventaire, 4, inv.familleUuid());
        connexion.verifier(sqlite3_step(inventaire), SQLITE_DONE);
        sqlite3_reset(inventaire);
        for (const InventaireDetailLocal &l : e.lignes) {
            textes.lier(ligne, 1, l.uuid());
            textes.lier(ligne, 2, inv.uuid());
            textes.lier(ligne, 3, l.produitUuid());
            sqlite3_bind_int64(ligne, 4, l.quantiteStockMilli());
            sqlite3_bind_int64(ligne, 5, l.cmupDix());
            connexion.verifier(sqlite3_step(ligne), SQLITE_DONE);
            sqlite3_reset(ligne);
        }
        enfiler(e.operations.at(0));
        connexion.executer("COMMIT");

        connexion.executer("BEGIN IMMEDIATE");
        for (const InventaireDetailLocal &l : e.lignes) {
            // The quantity is optional in the row. It can be read here without a test because
            // comptage() gave a count for every line of the inventory.
            sqlite3_bind_int64(comptage, 1, *l.quantiteInventaireMilli());
            sqlite3_bind_int64(comptage, 2, l.ecartPositifMineur());
            sqlite3_bind_int64(comptage, 3, l.ecartNegatifMineur());
            sqlite3_bind_int64(comptage, 4, l.montantMineur());
            // The service pass gave no comment with its counts, only a uuid and a quantity.
            sqlite3_bind_null(comptage, 5);
            textes.lier(comptage, 6, l.uuid());
            connexion.verifier(sqlite3_step(comptage), SQLITE_DONE);
            sqlite3_reset(comptage);
        }
        enfiler(e.operations.at(1));
        connexion.executer("COMMIT");

        connexion.executer("BEGIN IMMEDIATE");
        for (const InventaireDetailLocal &l : e.lignes) {
            // The stock is set to the counted quantity, not moved by the difference: product 7
            // goes from 8750 to 9250.
            sqlite3_bind_int64(stock, 1, *l.quantiteInventaireMilli());
            textes.lier(stock, 2, l.produitUuid());
            connexion.verifier(sqlite3_step(stock), SQLITE_DONE);
            sqlite3_reset(stock);
        }
        // These sums are the ones the service stored at validation; nothing is added up here.
        sqlite3_bind_int64(sommes, 1, inv.valeurStockMineur());
        sqlite3_bind_int64(sommes, 2, inv.valeurEcartPositifMineur());
        sqlite3_bind_int64(sommes, 3, inv.valeurEcartNegatifMineur());
        textes.lier(sommes, 4, inv.uuid());
        connexion.verifier(sqlite3_step(sommes), SQLITE_DONE);
        sqlite3_reset(sommes);
        enfiler(e.operations.at(2));
        connexion.executer("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * nombreProduits);
    // The stock is put back only at the start of a pass, so the last pass's result is still there
    // to read.
    auto *lu = connexion.preparer(R"(SELECT "stock_milli" FROM "produits_locaux" WHERE "uuid" = ?)");
    TextesBruts textes(encodage);
    textes.lier(lu, 1, produitUuid(7));
    connexion.verifier(sqlite3_step(lu), SQLITE_ROW);
    state.counters["stock_valide"] = double(sqlite3_column_int64(lu, 0));
}

} // namespace

BENCHMARK(inventaireValideService)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(inventaireValideBrut, utf16, Encodage::utf16)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(inventaireValideBrut, utf8, Encodage::utf8)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
