/*
 * Times two treasury screens' data on a year of rows: the list of sessions with cash to remit, and
 * the ledger of one account, when opened and when a line is inserted while it is shown. Each data
 * set is a static object built on first use and shared by the benchmarks that need it, so filling
 * stays outside the timed loops. Rows written by a benchmark persist in that shared database, so
 * each one either removes its row or uses a new uuid. The program has its own main, which creates
 * the Qt application before the runs.
 */
#include "bench/fichier_banc.h"

#include "data/app_database.h"
#include "tresorerie/versement_service.h"
#include "ui/tresorerie/modele_grand_livre.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int nombreVentes = 100000;
constexpr int ventesParSession = 50;
constexpr int nombreEcritures = 100000;

const QDateTime debut(QDate(2025, 4, 1), QTime(8, 0));

// A year of the company's sales as the pull leaves them: 2,000 sessions of
// 50 sales, each paid part in cash and part by card, one in twenty cancelled,
// and a remittance of half the cash of every other session.
struct CompagnieVentes
{
    // Declared before base, whose initialiser uses it; members are destroyed in reverse order, so
    // the database closes before its file object goes.
    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base = fichier.ouvrirSociete();

    CompagnieVentes()
    {
        AppDatabase &b = *base;
        b.transaction([&] {
            for (int s = 0; s < nombreVentes / ventesParSession; ++s) {
                const QString session = QStringLiteral("s-%1").arg(s);
                // Sessions open four hours apart, so the 2,000 of them cover about 333 days.
                const QDateTime ouverte = debut.addSecs(qint64(s) * 4 * 3600);
                b.inserer(b.sessionsSocieteLocales(),
                          SessionsSocieteLocalesCompanion::insert(session, ouverte, {.magasinCode = QStringLiteral("MAG-1")}));
                qint64 especes = 0;
                for (int v = 0; v < ventesParSession; ++v) {
                    const QString vente = session + QStringLiteral("-v%1").arg(v);
                    // True for v = 0, 20 and 40: three cancelled sales in each session.
                    const bool annulee = v % 20 == 0;
                    // Cycles through seven amounts from 500 to 2,000. The sale's total adds the
                    // 1,000 paid by card, so its two payments add up to it exactly.
                    const qint64 cash = 500 + (v % 7) * 250;
                    b.inserer(b.ventesSocieteLocales(),
                              VentesSocieteLocalesCompanion::insert(
                                  vente, vente.toUpper(), cash + 1000, ouverte.addSecs(60 * v),
                                  {.statut = annulee ? QStringLiteral("annulee") : QStringLiteral("valide"),
                                   .sessionUuid = session}));
                    b.inserer(b.ventePaiementsSocieteLocaux(),
                              VentePaiementsSocieteLocauxCompanion::insert(vente + QStringLiteral("-e"), vente,
                                                                          QStringLiteral("especes"), cash));
                    b.inserer(b.ventePaiementsSocieteLocaux(),
                              VentePaiementsSocieteLocauxCompanion::insert(vente + QStringLiteral("-c"), vente,
                                                                          QStringLiteral("carte"), 1000));
                    // Cancelled sales keep their payment rows but do not count here. Cash comes to
                    // 61,750 per session, less 4,250 for the three cancelled sales, which leaves
                    // 57,500.
                    if (!annulee)
                        especes += cash;
                }
                // Even sessions get a remittance of 28,750 ten hours after opening, and so keep
                // half their cash; odd ones have none.
                if (s % 2 == 0)
                    b.inserer(b.versementsLocaux(),
                              VersementsLocauxCompanion::insert(session + QStringLiteral("-r"), QStringLiteral("coffre"),
                                                                especes / 2, ouverte.addSecs(36000),
                                                                {.sessionUuid = session}));
            }
        });
    }
};

// Filled on the first call and kept for the whole process, since the library may call a benchmark
// function several times while it settles the number of iterations.
CompagnieVentes &compagnie()
{
    static CompagnieVentes c;
    return c;
}

// What the form lists, and the check of one remittance's amount, which
// computes the same again inside its transaction.
void especesAVerser(benchmark::State &state)
{
    AppDatabase &base = *compagnie().base;
    VersementSaisie saisie(base, &QDateTime::currentDateTime, [] { return QStringLiteral("u"); });
    size_t sessions = 0;
    // Only the listing is timed: the data set and the object that reads it are ready before the
    // loop.
    for (auto _ : state) {
        const auto liste = saisie.sessions();
        sessions = liste.size();
        // Keeps the compiler from dropping a result nobody else reads.
        benchmark::DoNotOptimize(liste.data());
    }
    // Reports the size of the last list, so that a time can be read against the number of sessions
    // it covers.
    state.counters["sessions"] = double(sessions);
}
BENCHMARK(especesAVerser)->Unit(benchmark::kMillisecond);

// 100,000 entry lines of the bank account over a year, among lines of others.
struct CompagnieEcritures
{
    // The same order matters here: the file object must outlive the connection opened from it.
    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base = fichier.ouvrirSociete();

    CompagnieEcritures()
    {
        AppDatabase &b = *base;
        b.transaction([&] {
            for (int i = 0; i < nombreEcritures; ++i) {
                // Wraps round after 365 days, so the dates stay within 2025, the period the ledger
                // benchmarks ask for. ISO text sorts in date order.
                const QString jour = QDate(2025, 1, 1).addDays(i % 365).toString(Qt::ISODate);
                const QString piece = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
                b.inserer(b.ecrituresComptablesLocales(),
                          EcrituresComptablesLocalesCompanion::insert(
                              QStringLiteral("e-%1").arg(i), QStringLiteral("VE"), piece, jour,
                              QStringLiteral("Vente du jour"), QStringLiteral("512000"),
                              i % 3 == 0 ? QStringLiteral("credit") : QStringLiteral("debit"), 1000 + i % 100));
                // The second line shares the entry's piece, day and amount but goes to another
                // account, so the table holds 200,000 rows of which the ledger shows half.
                b.inserer(b.ecrituresComptablesLocales(),
                          EcrituresComptablesLocalesCompanion::insert(
                              QStringLiteral("a-%1").arg(i), QStringLiteral("VE"), piece, jour,
                              QStringLiteral("Vente du jour"), QStringLiteral("701000"), QStringLiteral("credit"),
                              1000 + i % 100));
            }
        });
    }
};

CompagnieEcritures &ecritures()
{
    static CompagnieEcritures c;
    return c;
}

void grandLivreOuverture(benchmark::State &state)
{
    AppDatabase &base = *ecritures().base;
    ModeleGrandLivre modele(base, Monnaie::parDefaut());
    for (auto _ : state) {
        // The same account and full year on each pass; the model is built once, outside the loop.
        modele.choisir(QStringLiteral("512000"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        benchmark::DoNotOptimize(modele.rowCount());
    }
    state.counters["lignes"] = double(modele.rowCount());
}
BENCHMARK(grandLivreOuverture)->Unit(benchmark::kMillisecond);

// One pulled line of the shown account, in the middle of the year: the write
// and what the list does after it, a removal undoing it between runs.
void grandLivreLigneDuCompte(benchmark::State &state)
{
    AppDatabase &base = *ecritures().base;
    ModeleGrandLivre modele(base, Monnaie::parDefaut());
    modele.choisir(QStringLiteral("512000"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    int reinitialisations = 0;
    // Connected after the first choisir, so a reset caused by opening the ledger is not counted.
    QObject::connect(&modele, &QAbstractItemModel::modelReset, [&] { ++reinitialisations; });
    for (auto _ : state) {
        // The uuid is the same on each pass, which works only because the row is removed before
        // the next insert.
        base.inserer(base.ecrituresComptablesLocales(),
                     EcrituresComptablesLocalesCompanion::insert(QStringLiteral("nouvelle"), QStringLiteral("BQ"),
                                                                 QStringLiteral("Q1"), QStringLiteral("2025-07-01"),
                                                                 QStringLiteral("Remise"), QStringLiteral("512000"),
                                                                 QStringLiteral("debit"), 5000));
        // Leaves the removal out of the time, along with whatever the model does during it.
        state.PauseTiming();
        base.supprimer(base.ecrituresComptablesLocales(),
                       base.ecrituresComptablesLocales().uuid().egal(QStringLiteral("nouvelle")));
        state.ResumeTiming();
    }
    // A total over all iterations, not a mean. Resets during the untimed removal are counted too.
    state.counters["reinitialisations"] = reinitialisations;
}
BENCHMARK(grandLivreLigneDuCompte)->Unit(benchmark::kMillisecond);

// One pulled line of another account: the shown ledger is not read again.
void grandLivreLigneAutreCompte(benchmark::State &state)
{
    AppDatabase &base = *ecritures().base;
    ModeleGrandLivre modele(base, Monnaie::parDefaut());
    modele.choisir(QStringLiteral("512000"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    // Static, because the function can be called more than once on the same database and its rows
    // are not removed: a counter restarting at 1 would give "autre-1" again.
    static qint64 n = 0;
    for (auto _ : state) {
        // The date falls in the shown period, so only the account sets this line apart from those
        // of the ledger.
        base.inserer(base.ecrituresComptablesLocales(),
                     EcrituresComptablesLocalesCompanion::insert(QStringLiteral("autre-%1").arg(++n), QStringLiteral("VE"),
                                                                 QStringLiteral("Q1"), QStringLiteral("2025-07-01"),
                                                                 QStringLiteral("Vente"), QStringLiteral("701000"),
                                                                 QStringLiteral("credit"), 5000));
    }
}
BENCHMARK(grandLivreLigneAutreCompte)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Created before any benchmark runs, so the models and database objects work with a Qt
    // application in place.
    QCoreApplication application(argc, argv);
    // Takes the library's own options out of argc and argv; it must come before the runs for them
    // to have effect.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
