#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/textes_bruts.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreCles = 1000;
constexpr int nombreValeurs = 10'000;
// A commit flushes the file and its journal, which can take milliseconds:
// this many writes leave it a few per cent of the transaction's time.
constexpr int ecrituresParTransaction = 100'000;

enum class Journal { suppression, wal };

// The keys the store holds, and the values written in turn: a pull cursor
// per table is the store's most frequent write.
struct JeuEtats
{
    std::vector<QString> cles;
    std::vector<QString> valeurs;
};

const JeuEtats &jeuEtats()
{
    static const JeuEtats jeu = [] {
        JeuEtats j;
        for (int i = 0; i < nombreCles; ++i)
            j.cles.push_back(QStringLiteral("curseur_table_%1").arg(i, 4, 10, QLatin1Char('0')));
        for (int i = 0; i < nombreValeurs; ++i)
            j.valeurs.push_back(QString::number(1'718'000'000'000LL + qint64(i) * 7'919));
        return j;
    }();
    return jeu;
}

const QString &cleDe(int ecriture)
{
    return jeuEtats().cles[size_t(ecriture % nombreCles)];
}

const QString &valeurDe(int ecriture)
{
    return jeuEtats().valeurs[size_t(ecriture % nombreValeurs)];
}

// A company file made by the layer with every key in its store, closed again
// so that either side can open it. Each key holds another value than the
// first one written to it: SQLite leaves a page alone when an update writes
// what it holds already, and that commit would write nothing.
void preparer(const FichierBanc &fichier)
{
    const auto base = fichier.ouvrirSociete();
    base->transaction([&] {
        for (int i = 0; i < nombreCles; ++i)
            base->ecrireEtat(cleDe(i), valeurDe(i + nombreCles));
    });
}

// The raw side opens the file as the layer does, foreign keys included.
std::unique_ptr<ConnexionBrute> ouvrirBrut(const FichierBanc &fichier)
{
    auto connexion = std::make_unique<ConnexionBrute>(fichier.chemin(), FichierBanc::cle);
    connexion->executer("PRAGMA foreign_keys = ON");
    return connexion;
}

constexpr const char *lectureSql = R"(SELECT "valeur" FROM "sync_etats" WHERE "cle" = ?)";
constexpr const char *ecritureSql = R"(INSERT INTO "sync_etats" ("cle", "valeur") VALUES (?, ?))"
                                    R"( ON CONFLICT ("cle") DO UPDATE SET "valeur" = excluded."valeur")";

void etatLectureCouche(benchmark::State &state)
{
    FichierBanc fichier;
    preparer(fichier);
    const auto base = fichier.ouvrirSociete();
    int lecture = 0;
    qint64 absents = 0;
    for (auto _ : state) {
        const auto valeur = base->lireEtat(cleDe(lecture++));
        absents += valeur ? 0 : 1;
        benchmark::DoNotOptimize(valeur);
    }
    state.SetItemsProcessed(state.iterations());
    // Zero on both sides: every read found its key.
    state.counters["absents"] = double(absents);
}

void etatLectureBrut(benchmark::State &state, Encodage encodage)
{
    FichierBanc fichier;
    preparer(fichier);
    const auto connexion = ouvrirBrut(fichier);
    auto *instruction = connexion->preparer(lectureSql);
    TextesBruts textes(encodage);
    int lecture = 0;
    qint64 absents = 0;
    for (auto _ : state) {
        textes.lier(instruction, 1, cleDe(lecture++));
        std::optional<QString> valeur;
        const int code = sqlite3_step(instruction);
        if (code == SQLITE_ROW)
            valeur = textes.lire(instruction, 0);
        else
            connexion->verifier(code, SQLITE_DONE);
        sqlite3_reset(instruction);
        absents += valeur ? 0 : 1;
        benchmark::DoNotOptimize(valeur);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["absents"] = double(absents);
}

void etatEcritureCouche(benchmark::State &state)
{
    FichierBanc fichier;
    preparer(fichier);
    const auto base = fichier.ouvrirSociete();
    for (auto _ : state) {
        base->transaction([&] {
            for (int i = 0; i < ecrituresParTransaction; ++i)
                base->ecrireEtat(cleDe(i), valeurDe(i));
        });
    }
    state.SetItemsProcessed(state.iterations() * ecrituresParTransaction);
}

void ecrireBrut(ConnexionBrute &connexion, sqlite3_stmt *instruction, TextesBruts &textes, int ecriture)
{
    textes.lier(instruction, 1, cleDe(ecriture));
    textes.lier(instruction, 2, valeurDe(ecriture));
    connexion.verifier(sqlite3_step(instruction), SQLITE_DONE);
    sqlite3_reset(instruction);
}

void etatEcritureBrut(benchmark::State &state, Encodage encodage)
{
    FichierBanc fichier;
    preparer(fichier);
    const auto connexion = ouvrirBrut(fichier);
    auto *instruction = connexion->preparer(ecritureSql);
    TextesBruts textes(encodage);
    for (auto _ : state) {
        connexion->executer("BEGIN IMMEDIATE");
        for (int i = 0; i < ecrituresParTransaction; ++i)
            ecrireBrut(*connexion, instruction, textes, i);
        connexion->executer("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * ecrituresParTransaction);
}

QString synchronousEnClair(qint64 niveau)
{
    static const QStringList noms = {QStringLiteral("OFF"), QStringLiteral("NORMAL"), QStringLiteral("FULL"),
                                     QStringLiteral("EXTRA")};
    return niveau >= 0 && niveau < noms.size() ? noms[niveau] : QString::number(niveau);
}

// One write outside any transaction, so each commits and waits for the disk
// as the application's does; the label shows the modes the engine runs in.
void etatCommitCouche(benchmark::State &state, Journal journal)
{
    FichierBanc fichier;
    preparer(fichier);
    const auto base = fichier.ouvrirSociete();
    base->requeteSql(journal == Journal::wal ? QStringLiteral("PRAGMA journal_mode = WAL")
                                              : QStringLiteral("PRAGMA journal_mode = DELETE"));
    const auto mode = base->requeteSql(QStringLiteral("PRAGMA journal_mode")).front().valeurs().front();
    const auto synchronous = base->requeteSql(QStringLiteral("PRAGMA synchronous")).front().valeurs().front();
    state.SetLabel(QStringLiteral("journal_mode=%1 synchronous=%2")
                       .arg(texteDiagnostic(mode), synchronousEnClair(std::get<qint64>(synchronous)))
                       .toStdString());
    int ecriture = 0;
    for (auto _ : state) {
        base->ecrireEtat(cleDe(ecriture), valeurDe(ecriture));
        ++ecriture;
    }
    state.SetItemsProcessed(state.iterations());
}

void etatCommitBrut(benchmark::State &state, Encodage encodage)
{
    FichierBanc fichier;
    preparer(fichier);
    const auto connexion = ouvrirBrut(fichier);
    auto *instruction = connexion->preparer(ecritureSql);
    TextesBruts textes(encodage);
    int ecriture = 0;
    for (auto _ : state)
        ecrireBrut(*connexion, instruction, textes, ecriture++);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Repeated, as the ratios take the best run of each side: a burst of other
// work on the machine then spoils one run, not the ratio.
BENCHMARK(etatLectureCouche)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(etatLectureBrut, utf16, Encodage::utf16)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(etatLectureBrut, utf8, Encodage::utf8)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(etatEcritureCouche)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(etatEcritureBrut, utf16, Encodage::utf16)
    ->Iterations(5)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(etatEcritureBrut, utf8, Encodage::utf8)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
// Disk-bound, so fixed counts; 1500 commits of one page each take the WAL
// past its automatic checkpoint (1000 pages), whose cost is then averaged in.
BENCHMARK_CAPTURE(etatCommitCouche, delete, Journal::suppression)->Iterations(1500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(etatCommitCouche, wal, Journal::wal)->Iterations(1500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(etatCommitBrut, utf16, Encodage::utf16)->Iterations(1500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(etatCommitBrut, utf8, Encodage::utf8)->Iterations(1500)->Unit(benchmark::kMillisecond);
