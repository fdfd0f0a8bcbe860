/*
 * Times the writing of one 5,000-line inventory into empty tables, through the typed database
 * layer and through hand-written SQLite statements. Both sides read their rows from the same
 * constant, built on first use, and make their tables and indexes from the same declarations, so
 * the way of writing is what differs. Each pass empties the tables with the clock paused, then
 * writes the inventory and its lines in one transaction. The raw side runs once for each text
 * encoding. Both report the final number of lines as a counter.
 */
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/textes_bruts.h"

#include "data/tables/inventaires.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreLignes = 5000;

struct LigneCreee
{
    QString uuid;
    QString produitUuid;
    qint64 quantiteStockMilli;
    qint64 cmupDix;
};

// A family inventory as its creation writes it: the inventory, then one
// line per product with its frozen quantity and cost, nothing counted.
struct Creation
{
    QString uuid = QStringLiteral("4f1c2a9e-0b7d-4c3e-9f5a-1d2e3f4a5b6c");
    QString date = QStringLiteral("2026-03-29");
    QString designation = QStringLiteral("Inventaire Épicerie fine");
    QString familleUuid = QStringLiteral("9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d");
    std::vector<LigneCreee> lignes;
};

const Creation &creation()
{
    static const Creation c = [] {
        Creation resultat;
        resultat.lignes.reserve(nombreLignes);
        // The values derive from i alone, so they are the same in every run. For i = 100 the uuid
        // is 7e3d5c1a-0064-4b2f-9e8d-000000000100 (100 in hexadecimal, then in decimal), the
        // quantity 100 % 97 * 1250 = 3750 and the cost 100 % 13 * 15000 + 10000 = 145000.
        for (int i = 0; i < nombreLignes; ++i)
            resultat.lignes.push_back({QStringLiteral("7e3d5c1a-%1-4b2f-9e8d-%2").arg(i, 4, 16, QLatin1Char('0')).arg(i, 12, 10, QLatin1Char('0')),
                                       QStringLiteral("p-%1-riz-parfumé").arg(i, 6, 10, QLatin1Char('0')),
                                       qint64(i % 97) * 1250, qint64(i % 13) * 15000 + 10000});
        return resultat;
    }();
    return c;
}

void creerParLaCouche(BaseDeDonnees &base, const InventairesLocauxTable &inventaires,
                      const InventaireDetailsLocauxTable &details)
{
    const Creation &c = creation();
    // One transaction call holds all 5,001 inserts, to match the single BEGIN and COMMIT of the
    // raw side; a commit per row would swamp the cost of the inserts.
    base.transaction([&] {
        base.inserer(inventaires, InventairesLocauxCompanion::insert(
                                      c.uuid, c.date, {.designation = c.designation, .familleUuid = c.familleUuid}));
        for (const auto &ligne : c.lignes)
            base.inserer(details, InventaireDetailsLocauxCompanion::insert(
                                      ligne.uuid, c.uuid, ligne.produitUuid,
                                      {.quantiteStockMilli = ligne.quantiteStockMilli, .cmupDix = ligne.cmupDix}));
    });
}

void inventaireCouche(benchmark::State &state)
{
    FichierBanc fichier;
    const auto base = fichier.ouvrir();
    const InventairesLocauxTable inventaires(*base);
    const InventaireDetailsLocauxTable details(*base);
    base->executerSql(InventairesLocauxTable::declaration().creationSql());
    base->executerSql(InventaireDetailsLocauxTable::declaration().creationSql());
    // The indexes are made before any row exists, so each timed insert also pays for keeping them
    // up to date.
    for (const auto &index : InventaireDetailsLocauxTable::indexDeclares())
        base->executerSql(index.creationSql());
    for (auto _ : state) {
        state.PauseTiming();
        // The lines go first, then the inventory they refer to.
        base->supprimerTout(details);
        base->supprimerTout(inventaires);
        state.ResumeTiming();
        creerParLaCouche(*base, inventaires, details);
    }
    // The extra one is the inventory row itself.
    state.SetItemsProcessed(state.iterations() * (nombreLignes + 1));
    // The same count on both sides shows that they wrote the same rows.
    const auto compte = base->requeteSql(QStringLiteral(R"(SELECT count(*) FROM "inventaire_details_locaux")"));
    state.counters["lignes"] = double(std::get<qint64>(compte.front().valeurs().front()));
}

// What a careful raw caller writes by hand for the same rows.
constexpr const char *insertionInventaire =
    R"(INSERT INTO "inventaires_locaux" ("uuid", "date_inventaire", "designation", "famille_uuid") VALUES (?, ?, ?, ?))";
constexpr const char *insertionLigne =
    R"(INSERT INTO "inventaire_details_locaux" ("uuid", "inventaire_uuid", "produit_uuid", "quantite_stock_milli", )"
    R"("cmup_dix") VALUES (?, ?, ?, ?, ?))";

void inventaireBrut(benchmark::State &state, Encodage encodage)
{
    FichierBanc fichier;
    ConnexionBrute connexion(fichier.chemin(), FichierBanc::cle);
    connexion.executer(InventairesLocauxTable::declaration().creationSql().toUtf8().constData());
    connexion.executer(InventaireDetailsLocauxTable::declaration().creationSql().toUtf8().constData());
    for (const auto &index : InventaireDetailsLocauxTable::indexDeclares())
        connexion.executer(index.creationSql().toUtf8().constData());
    // Prepared after the tables exist, since SQLite cannot prepare a statement on a missing table,
    // and then reused by all passes.
    auto *inventaire = connexion.preparer(insertionInventaire);
    auto *ligne = connexion.preparer(insertionLigne);
    const Creation &c = creation();
    for (auto _ : state) {
        state.PauseTiming();
        connexion.executer(R"(DELETE FROM "inventaire_details_locaux")");
        connexion.executer(R"(DELETE FROM "inventaires_locaux")");
        state.ResumeTiming();
        // Built after the clock resumes, so the work it does on the texts counts as part of the
        // raw cost.
        TextesBruts textes(encodage);
        connexion.executer("BEGIN IMMEDIATE");
        textes.lier(inventaire, 1, c.uuid);
        textes.lier(inventaire, 2, c.date);
        textes.lier(inventaire, 3, c.designation);
        textes.lier(inventaire, 4, c.familleUuid);
        connexion.verifier(sqlite3_step(inventaire), SQLITE_DONE);
        // A stepped statement has to be reset before its parameters can be bound again, here by
        // the next pass.
        sqlite3_reset(inventaire);
        for (const auto &l : c.lignes) {
            textes.lier(ligne, 1, l.uuid);
            textes.lier(ligne, 2, c.uuid);
            textes.lier(ligne, 3, l.produitUuid);
            sqlite3_bind_int64(ligne, 4, l.quantiteStockMilli);
            sqlite3_bind_int64(ligne, 5, l.cmupDix);
            connexion.verifier(sqlite3_step(ligne), SQLITE_DONE);
            sqlite3_reset(ligne);
        }
        connexion.executer("COMMIT");
    }
    auto *compte = connexion.preparer(R"(SELECT count(*) FROM "inventaire_details_locaux")");
    connexion.verifier(sqlite3_step(compte), SQLITE_ROW);
    state.SetItemsProcessed(state.iterations() * (nombreLignes + 1));
    state.counters["lignes"] = double(sqlite3_column_int64(compte, 0));
}

} // namespace

// Each repetition calls the function again and so starts from a new FichierBanc, with five passes
// in each. stocks_main.cpp looks the results up by name, so a renamed function or capture has to
// be renamed there too.
BENCHMARK(inventaireCouche)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(inventaireBrut, utf16, Encodage::utf16)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(inventaireBrut, utf8, Encodage::utf8)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
