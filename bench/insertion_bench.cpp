/*
 * Times writing the whole product set as upserts, through the database layer and through raw
 * SQLite calls, so that the two costs can be compared. Both sides open a fresh file with the same
 * key, create the same table and write all rows in one transaction per iteration. The table is
 * either emptied before each iteration or already holds the rows, and the raw side runs in both
 * text encodings. Each run ends by reporting the table's row count.
 */
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/jeu_produits.h"
#include "bench/textes_bruts.h"

#include <benchmark/benchmark.h>

namespace {

enum class Depart { tableVide, lignesExistantes };

// Called inside the timed section, so building the companion counts as part of the layer's cost.
ProduitsBancCompanion companion(const ProduitBanc::Champs &p)
{
    return ProduitsBancCompanion::insert(p.uuid, p.libelle, p.prixMineur, p.creeLe,
                                         {.codebarre = p.codebarre,
                                          .prixAchatMineur = p.prixAchatMineur,
                                          .tvaTaux = p.tvaTaux,
                                          .familleUuid = p.familleUuid,
                                          .gestionStock = p.gestionStock,
                                          .statut = p.statut,
                                          .stockMilli = p.stockMilli,
                                          .majLe = p.majLe});
}

using Produits = std::vector<ProduitBanc::Champs>;

void ecrireParLaCouche(BaseDeDonnees &base, const ProduitsBancTable &table, const Produits &produits)
{
    // One transaction around the whole set matches the BEGIN and COMMIT of the raw side; a commit
    // per row would mostly measure the disk.
    base.transaction([&] {
        for (const auto &produit : produits)
            base.insererOuMettreAJour(table, companion(produit));
    });
}

void upsertCouche(benchmark::State &state, Depart depart)
{
    const auto &produits = jeuProduits();
    FichierBanc fichier;
    const auto base = fichier.ouvrir();
    const ProduitsBancTable table(*base);
    base->executerSql(ProduitsBancTable::declaration().creationSql());
    // Written once before timing starts, so that every timed upsert finds its uuid and takes the
    // update path.
    if (depart == Depart::lignesExistantes)
        ecrireParLaCouche(*base, table, produits);
    for (auto _ : state) {
        if (depart == Depart::tableVide) {
            // Emptying the table is preparation; without the pause its cost would be counted with
            // the inserts.
            state.PauseTiming();
            base->supprimerTout(table);
            state.ResumeTiming();
        }
        ecrireParLaCouche(*base, table, produits);
    }
    // Items are rows: 100,000 products over 3 iterations give 300,000 items, from which the
    // library derives the rate.
    state.SetItemsProcessed(state.iterations() * qint64(produits.size()));
    // The same count on both sides shows that they wrote the same rows.
    const auto compte = base->requeteSql(QStringLiteral(R"(SELECT count(*) FROM "produits_banc")"));
    state.counters["lignes"] = double(std::get<qint64>(compte.front().valeurs().front()));
}

// What a careful raw caller writes by hand for the same upsert.
constexpr const char *upsertSql =
    R"(INSERT INTO "produits_banc" ("uuid", "libelle", "codebarre", "prix_mineur", "prix_achat_mineur", "tva_taux",)"
    R"( "famille_uuid", "gestion_stock", "statut", "stock_milli", "maj_le", "cree_le"))"
    R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT ("uuid") DO UPDATE SET)"
    R"( "libelle" = excluded."libelle", "codebarre" = excluded."codebarre", "prix_mineur" = excluded."prix_mineur",)"
    R"( "prix_achat_mineur" = excluded."prix_achat_mineur", "tva_taux" = excluded."tva_taux",)"
    R"( "famille_uuid" = excluded."famille_uuid", "gestion_stock" = excluded."gestion_stock",)"
    R"( "statut" = excluded."statut", "stock_milli" = excluded."stock_milli", "maj_le" = excluded."maj_le",)"
    R"( "cree_le" = excluded."cree_le")";

// Expects a statement prepared from upsertSql on the same connection and leaves it reset, so that
// one preparation serves every row and every call.
void ecrireBrut(ConnexionBrute &connexion, sqlite3_stmt *instruction, Encodage encodage, const Produits &produits)
{
    TextesBruts textes(encodage);
    connexion.executer("BEGIN IMMEDIATE");
    for (const auto &p : produits) {
        // Parameter numbers start at 1 and follow the column list of upsertSql: creeLe is bound as
        // 12 because "cree_le" comes last there. A change to that list must be repeated here.
        textes.lier(instruction, 1, p.uuid);
        textes.lier(instruction, 2, p.libelle);
        textes.lier(instruction, 3, p.codebarre);
        sqlite3_bind_int64(instruction, 4, p.prixMineur);
        sqlite3_bind_int64(instruction, 5, p.prixAchatMineur);
        sqlite3_bind_double(instruction, 6, p.tvaTaux);
        textes.lier(instruction, 7, p.familleUuid);
        sqlite3_bind_int(instruction, 8, p.gestionStock ? 1 : 0);
        textes.lier(instruction, 9, p.statut);
        sqlite3_bind_int64(instruction, 10, p.stockMilli);
        textes.lier(instruction, 11, p.majLe);
        sqlite3_bind_int64(instruction, 12, p.creeLe.toSecsSinceEpoch());
        connexion.verifier(sqlite3_step(instruction), SQLITE_DONE);
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next row depends on this.
        sqlite3_reset(instruction);
    }
    connexion.executer("COMMIT");
}

void upsertBrut(benchmark::State &state, Depart depart, Encodage encodage)
{
    const auto &produits = jeuProduits();
    FichierBanc fichier;
    ConnexionBrute connexion(fichier.chemin(), FichierBanc::cle);
    // The layer's own declaration creates the table here too, so both sides write to the same
    // columns under the same constraints.
    connexion.executer(ProduitsBancTable::declaration().creationSql().toUtf8().constData());
    // Prepared outside the timed loop, so the raw figures leave out compiling the SQL.
    auto *instruction = connexion.preparer(upsertSql);
    if (depart == Depart::lignesExistantes)
        ecrireBrut(connexion, instruction, encodage, produits);
    for (auto _ : state) {
        if (depart == Depart::tableVide) {
            state.PauseTiming();
            connexion.executer(R"(DELETE FROM "produits_banc")");
            state.ResumeTiming();
        }
        ecrireBrut(connexion, instruction, encodage, produits);
    }
    state.SetItemsProcessed(state.iterations() * qint64(produits.size()));
    auto *compte = connexion.preparer(R"(SELECT count(*) FROM "produits_banc")");
    // count(*) gives one row even on an empty table, hence SQLITE_ROW as the expected code.
    connexion.verifier(sqlite3_step(compte), SQLITE_ROW);
    state.counters["lignes"] = double(sqlite3_column_int64(compte, 0));
}

} // namespace

// Fixes each run at three iterations; the library would otherwise choose the count from the
// elapsed time.
BENCHMARK_CAPTURE(upsertCouche, vide, Depart::tableVide)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(upsertBrut, utf16_vide, Depart::tableVide, Encodage::utf16)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(upsertBrut, utf8_vide, Depart::tableVide, Encodage::utf8)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(upsertCouche, existantes, Depart::lignesExistantes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(upsertBrut, utf16_existantes, Depart::lignesExistantes, Encodage::utf16)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(upsertBrut, utf8_existantes, Depart::lignesExistantes, Encodage::utf8)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
