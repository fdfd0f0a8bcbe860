/*
 * Times the writing of synchronisation pages into a company database, and the memory that a long
 * first load needs. One page is applied through appliquerChangements, then the rows this produced
 * are read back from another database and written again with raw upserts, one prepared statement
 * per table. Both of these empty the tables before each pass with the clock paused. The first load
 * takes 100,000 changes from a temporary file, one page and one transaction at a time, and reports
 * the time per page and the rise in peak resident memory, read from Linux's /proc.
 */
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/page_synchro.h"

#include "sync/appliquer_changements.h"
#include "tests/serveur/changements_catalogue.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryFile>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int taillePage = taillePageSynchro;
const std::vector<QString> &tablesEcrites = tablesPageSynchro();

const Json &pageRealiste()
{
    static const Json page = pageSynchro();
    return page;
}

void vider(BaseDeDonnees &base)
{
    // A table name cannot be a bound parameter, so it is joined into the text.
    for (const QString &table : tablesEcrites)
        base.executerSql(QStringLiteral("DELETE FROM ") + table);
}

void pageCouche(benchmark::State &state)
{
    FichierBanc fichier;
    const auto base = fichier.ouvrirSociete();
    const Json &page = pageRealiste();
    for (auto _ : state) {
        state.PauseTiming();
        vider(*base);
        state.ResumeTiming();
        base->transaction([&] { appliquerChangements(*base, page); });
    }
    state.SetItemsProcessed(state.iterations() * taillePage);
}
BENCHMARK(pageCouche)->Unit(benchmark::kMillisecond);

// The rows the layer wrote for the page, table by table, as the raw side
// writes them again.
struct RangeesTable
{
    QString table;
    // Column c here goes with value c of each row below. The raw side binds by position and
    // depends on it.
    QStringList colonnes;
    std::vector<std::vector<ValeurSql>> lignes;
};

std::vector<RangeesTable> rangeesDeLaPage()
{
    FichierBanc fichier;
    const auto base = fichier.ouvrirSociete();
    base->transaction([&] { appliquerChangements(*base, pageRealiste()); });
    std::vector<RangeesTable> resultat;
    for (const QString &table : tablesEcrites) {
        RangeesTable rangees{table, {}, {}};
        for (const auto &colonne : base->requeteSql(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
            rangees.colonnes.push_back(std::get<QString>(colonne.valeurs().at(0)));
        for (const auto &ligne : base->requeteSql(QStringLiteral("SELECT * FROM ") + table))
            rangees.lignes.push_back(ligne.valeurs());
        resultat.push_back(std::move(rangees));
    }
    return resultat;
}

// For a table t with columns uuid and nom this gives INSERT INTO t (uuid, nom) VALUES (?, ?) ON
// CONFLICT(uuid) DO UPDATE SET uuid = excluded.uuid, nom = excluded.nom. SQLite accepts it only if
// uuid has a unique constraint or is the primary key.
std::string upsert(const RangeesTable &rangees)
{
    QStringList places, misesAJour;
    for (const QString &colonne : rangees.colonnes) {
        places << QStringLiteral("?");
        misesAJour << colonne + QStringLiteral(" = excluded.") + colonne;
    }
    return (QStringLiteral("INSERT INTO ") + rangees.table + QStringLiteral(" (") + rangees.colonnes.join(", ")
            + QStringLiteral(") VALUES (") + places.join(", ") + QStringLiteral(") ON CONFLICT(uuid) DO UPDATE SET ")
            + misesAJour.join(", "))
        .toStdString();
}

// Binds one value by its type; whatever is not an integer, a real or a text becomes NULL. The
// caller keeps the texts alive until the statement has been stepped.
void lier(sqlite3_stmt *instruction, int parametre, const ValeurSql &valeur, std::vector<QByteArray> &textes)
{
    if (const auto *entier = std::get_if<qint64>(&valeur))
        sqlite3_bind_int64(instruction, parametre, *entier);
    else if (const auto *reel = std::get_if<double>(&valeur))
        sqlite3_bind_double(instruction, parametre, *reel);
    else if (const auto *texte = std::get_if<QString>(&valeur)) {
        // SQLITE_STATIC tells SQLite not to copy the text, so the bytes must outlive this call.
        // When the vector grows, the byte arrays are moved but their buffers stay in place, and
        // the pointers already bound remain good.
        textes.push_back(texte->toUtf8());
        sqlite3_bind_text(instruction, parametre, textes.back().constData(), int(textes.back().size()), SQLITE_STATIC);
    } else
        sqlite3_bind_null(instruction, parametre);
}

void pageBrute(benchmark::State &state)
{
    const std::vector<RangeesTable> rangees = rangeesDeLaPage();
    FichierBanc fichier;
    // The temporary base is closed at the end of this line, before the raw connection opens the
    // file. The tables have to exist by then for the upserts to be prepared.
    fichier.ouvrirSociete()->curseur();
    ConnexionBrute brute(fichier.chemin(), FichierBanc::cle);
    std::vector<sqlite3_stmt *> instructions;
    for (const auto &table : rangees)
        instructions.push_back(brute.preparer(upsert(table).c_str()));
    std::vector<QByteArray> textes;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &table : tablesEcrites)
            brute.executer((QStringLiteral("DELETE FROM ") + table).toUtf8().constData());
        state.ResumeTiming();
        brute.executer("BEGIN");
        for (size_t t = 0; t < rangees.size(); ++t) {
            sqlite3_stmt *instruction = instructions[t];
            for (const auto &ligne : rangees[t].lignes) {
                // The previous row has been stepped by now, so its texts can go. Each parameter is
                // bound again below before the next step, so no old pointer is read.
                textes.clear();
                for (size_t c = 0; c < ligne.size(); ++c)
                    lier(instruction, int(c) + 1, ligne[c], textes);
                brute.verifier(sqlite3_step(instruction), SQLITE_DONE);
                sqlite3_reset(instruction);
            }
        }
        brute.executer("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * taillePage);
}
BENCHMARK(pageBrute)->Unit(benchmark::kMillisecond);

// Finds the line that starts with the field and returns its number: "VmRSS: 12345 kB" gives 12345.
// The name is passed with its colon. The result is -1 if the file cannot be opened or has no such
// field.
qint64 memoireKo(const char *champ)
{
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &ligne : statut.readAll().split('\n'))
        if (ligne.startsWith(champ))
            return ligne.mid(qstrlen(champ)).trimmed().split(' ').front().toLongLong();
    return -1;
}

// A first load of 100,000 changes as the client meets it: one page text at a
// time, read, parsed and applied in its own transaction. The data set waits
// in a file, so that the counter shows what the load itself adds to the peak
// resident memory.
void chargement100000(benchmark::State &state)
{
    QTemporaryFile pages;
    pages.open();
    {
        const Json changements = changementsCatalogue(100'000, 11);
        for (size_t debut = 0; debut < changements.size(); debut += taillePage) {
            Json page = Json::array();
            // The last page may be shorter than the others, hence the min.
            for (size_t i = debut; i < std::min(changements.size(), debut + taillePage); ++i)
                page.push_back(changements[i]);
            // dump() without an indent writes one line and escapes line breaks inside strings, so
            // each page is one line for readLine() below.
            pages.write(QByteArray::fromStdString(Json{{"changements", page}, {"curseur", debut + taillePage}}.dump()));
            pages.write("\n");
        }
    }
    // The data set has just been freed. Handing its memory back to the system keeps the load from
    // reusing it unseen, which would make the rise look too small.
    malloc_trim(0);
    for (auto _ : state) {
        state.PauseTiming();
        FichierBanc fichier;
        const auto base = fichier.ouvrirSociete();
        pages.seek(0);
        // Writing 5 here makes Linux lower the recorded peak, VmHWM, to the present resident size.
        // Otherwise the peak reached while the data set was built would hide that of the load.
        QFile remise(QStringLiteral("/proc/self/clear_refs"));
        if (remise.open(QIODevice::WriteOnly))
            remise.write("5");
        remise.close();
        const qint64 avant = memoireKo("VmRSS:");
        state.ResumeTiming();
        const auto debut = std::chrono::steady_clock::now();
        std::vector<double> msParPage;
        std::vector<double> msPagesProduits;
        while (!pages.atEnd()) {
            const auto debutPage = std::chrono::steady_clock::now();
            // The parsed page lives for one turn of the loop, so no more than one is in memory at
            // a time.
            const Json reponse = Json::parse(pages.readLine().toStdString());
            base->transaction([&] {
                appliquerChangements(*base, reponse.at("changements"));
                // The cursor is saved in the same transaction as the changes, so it cannot move
                // past a page that was not written.
                base->ecrireEtat(QStringLiteral("curseur"), QString::number(reponse.at("curseur").get<qint64>()));
            });
            // Taken before the page is sorted by kind below, so that check is not part of the
            // page's time.
            msParPage.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debutPage).count());
            const auto &changements = reponse.at("changements");
            if (std::all_of(changements.begin(), changements.end(), [](const Json &changement) {
                    return changement.at("table") == "produits" || changement.at("table") == "stock_magasins";
                }))
                msPagesProduits.push_back(msParPage.back());
        }
        state.PauseTiming();
        state.counters["pic_memoire_ajoute_ko"] = double(memoireKo("VmHWM:") - avant);
        state.counters["ms_par_page"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count()
            / double(msParPage.size());
        // A late page of products must not cost more than twice an early
        // one, as the products already written grow: the first and last ten
        // pages of products and their stock, by their median.
        const auto mediane = [](std::vector<double> tranche) {
            // Works on its own copy, since nth_element reorders it. For ten values it returns the
            // sixth smallest. The slice must not be empty.
            std::nth_element(tranche.begin(), tranche.begin() + tranche.size() / 2, tranche.end());
            return tranche[tranche.size() / 2];
        };
        // Both slices need at least ten pages made up of products and their stock; with fewer than
        // twenty they share some pages.
        const double premieres = mediane({msPagesProduits.begin(), msPagesProduits.begin() + 10});
        const double dernieres = mediane({msPagesProduits.end() - 10, msPagesProduits.end()});
        state.counters["ms_pire_page"] = *std::max_element(msParPage.begin(), msParPage.end());
        state.counters["ms_premieres_pages"] = premieres;
        state.counters["ms_dernieres_pages"] = dernieres;
        state.counters["rapport_dernieres_premieres"] = dernieres / premieres;
        // The library stops the timer itself when the loop ends, so it has to be running again by
        // then.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
// One pass is the whole load, and the counters are set anew in each pass, so they describe this
// one.
BENCHMARK(chargement100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
