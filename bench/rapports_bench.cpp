/*
 * Times each local report over one year of sales, and how long it holds up the event loop while it
 * computes. main registers one benchmark per key of RapportsLocaux::tablesRequises(), all running
 * the same function on one shared company, which is filled on first use. The computation is a
 * coroutine, so the benchmark turns the event loop itself until the coroutine signals its end. A
 * probe timer on that loop records the longest gap.
 */
#include "rapports/rapports_locaux.h"

#include "bench/fichier_banc.h"

#include "data/app_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qint64 ventesSociete = 90'000;
constexpr qint64 ventesPoste = 10'000;
// The insertions below write this 3 into their SQL as i / 3, and the 2,000 products as i % 2000.
// Change them together, or lines will point to sales or products that do not exist.
constexpr qint64 lignesParVente = 3;
constexpr qint64 produits = 2'000;

// A company whose sales spread over the year that ends now: most in the
// company's copy, the rest sold here and not sent yet, three lines and one
// payment each; its products, customers and expenses; every table received.
class Societe
{
public:
    Societe()
        : _base(_fichier.ouvrirSociete())
    {
        // Taken once, so that both sets of sales and the expenses count back from the same
        // instant.
        const qint64 maintenant = QDateTime::currentSecsSinceEpoch();
        // One transaction for the whole filling, instead of a commit for each statement.
        _base->transaction([&] {
            remplir(QStringLiteral("INSERT INTO produits_locaux (uuid, libelle, stock_milli, quantite_alerte_milli, "
                                   "cmup_dix, prix_achat_mineur, prix_vente_mineur) "
                                   "SELECT 'p-' || i, 'Produit ' || i, (i * 7919) % 200000, (i * 31) % 5000, "
                                   "(i * 104729) % 5000000, (i * 13) % 4000, (i * 17) % 9000 FROM n"),
                    produits);
            remplir(QStringLiteral("INSERT INTO clients_locaux (uuid, nom) SELECT 'c-' || i, 'Client ' || i FROM n"), 500);
            // Dates step back by 7,919 s per sale, modulo the 31,536,000 s of 365 days: sale 4,000
            // gives 31,676,000, so it falls 140,000 s before now. One sale in fifty is cancelled,
            // 1,800 of the 90,000.
            remplir(QStringLiteral("INSERT INTO ventes_societe_locales (uuid, numero, vendeur_nom, client_uuid, "
                                   "total_mineur, montant_tva_mineur, statut, vendu_le) "
                                   "SELECT 'vs-' || i, 'vs-' || i, 'Vendeur ' || (i % 12), 'c-' || (i % 500), "
                                   "1000 + (i * 37) % 200000, (i * 7) % 3000, "
                                   "CASE WHEN i % 50 = 0 THEN 'annulee' ELSE 'valide' END, ?2 - (i * 7919) % 31536000 "
                                   "FROM n"),
                    ventesSociete, maintenant);
            remplir(QStringLiteral("INSERT INTO vente_lignes_societe_locales (uuid, vente_uuid, produit_uuid, libelle, "
                                   "quantite_milli, prix_unitaire_mineur, total_ligne_mineur, marge_mineur) "
                                   "SELECT 'ls-' || i, 'vs-' || (i / 3), 'p-' || (i % 2000), 'Produit ' || (i % 2000), "
                                   "1000 + (i % 5) * 500, 0, 300 + (i * 11) % 60000, (i * 3) % 20000 FROM n"),
                    ventesSociete * lignesParVente);
            remplir(QStringLiteral("INSERT INTO vente_paiements_societe_locaux (uuid, vente_uuid, moyen_code, "
                                   "montant_mineur) SELECT 'ps-' || i, 'vs-' || i, "
                                   "CASE i % 3 WHEN 0 THEN 'especes' WHEN 1 THEN 'carte' ELSE 'mobile' END, "
                                   "1000 + (i * 37) % 200000 FROM n"),
                    ventesSociete);
            remplir(QStringLiteral("INSERT INTO ventes_locales (uuid, numero, session_uuid, magasin_code, devise_code, "
                                   "client_uuid, vendeur_nom, total_mineur, montant_ht_mineur, montant_tva_mineur, "
                                   "statut, vendu_le, op_uuid) "
                                   "SELECT 'vl-' || i, 'vl-' || i, 's', 'M1', 'XOF', 'c-' || (i % 500), "
                                   "'Vendeur ' || (i % 12), 1000 + (i * 37) % 200000, 1000, 0, 'valide', "
                                   "?2 - (i * 104729) % 31536000, 'op-' || i FROM n"),
                    ventesPoste, maintenant);
            // The operation's number matches the op_uuid of the sale written above: vl-7 waits
            // through op-7.
            remplir(QStringLiteral("INSERT INTO outbox_ops (op_uuid, type, payload, cree_le) "
                                   "SELECT 'op-' || i, 'vente.creer', '{}', ?2 FROM n"),
                    ventesPoste, maintenant);
            remplir(QStringLiteral("INSERT INTO vente_lignes_locales (uuid, vente_uuid, produit_uuid, libelle, "
                                   "quantite_milli, prix_unitaire_mineur, total_mineur) "
                                   "SELECT 'll-' || i, 'vl-' || (i / 3), 'p-' || (i % 2000), 'Produit ' || (i % 2000), "
                                   "1000, 0, 300 + (i * 11) % 60000 FROM n"),
                    ventesPoste * lignesParVente);
            remplir(QStringLiteral("INSERT INTO vente_paiements_locaux (uuid, vente_uuid, moyen_code, montant_mineur) "
                                   "SELECT 'pl-' || i, 'vl-' || i, 'especes', 1000 FROM n"),
                    ventesPoste);
            // Expense 400 gives 400 % 365 = 35, and so is dated 35 days before now.
            remplir(QStringLiteral("INSERT INTO depenses_locales (uuid, type_depense_uuid, montant_mineur, date_depense) "
                                   "SELECT 'd-' || i, 't-' || (i % 8), 500 + i, date(?2, 'unixepoch', '-' || (i % 365) "
                                   "|| ' days') FROM n"),
                    3'000, maintenant);
            for (const char *droit : {"reports.view", "dashboard.val_stock", "dashboard.produits_reappro"})
                _base->executerSql(QStringLiteral("INSERT INTO droits_locaux (permission) VALUES (?)"),
                                   {QString::fromUtf8(droit)});
        });
        QStringList tables;
        // Several reports can need the same table, so the list keeps each name once and its
        // history is marked complete once.
        for (const auto &[cle, requises] : RapportsLocaux::tablesRequises())
            for (const QString &table : requises)
                if (!tables.contains(table)) {
                    tables << table;
                    _base->ecrireEtat(QStringLiteral("historique.") + table, QStringLiteral("ok"));
                }
        // The separator carries the inner quotes and the two ends the outer ones: tables a and b
        // give ["a","b"].
        _base->ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral("[\"") + tables.join(QStringLiteral("\",\""))
                                                             + QStringLiteral("\"]"));
    }

    AppDatabase &base() { return *_base; }

private:
    // The statement reads the numbers 0 to nombre - 1 from n, and the value as ?2.
    void remplir(const QString &insertion, qint64 nombre, std::optional<qint64> valeur = std::nullopt)
    {
        // ?1 is the row count. The second argument is bound only when given, because insertions
        // without ?2 have a single parameter.
        ArgumentsSql arguments{nombre};
        if (valeur)
            arguments.push_back(*valeur);
        // The recursion stops at ?1 - 1: a count of 3 yields 0, 1 and 2. The count must be at
        // least 1, since the row 0 is produced in any case.
        _base->executerSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) ")
                               + insertion,
                           arguments);
    }

    // Must stay before _base, which is opened from it.
    FichierBanc _fichier;
    std::unique_ptr<AppDatabase> _base;
};

Societe &societe()
{
    static Societe instance;
    return instance;
}

// One computation while a 1 ms timer ticks on the event loop: the longest gap
// between two ticks is the longest the page would have stood still.
void rapport(benchmark::State &etat, QString cle)
{
    RapportsLocaux moteur(societe().base(), &QDateTime::currentDateTime);
    const RapportsLocaux::Parametres annee = {{"du", QDate::currentDate().addYears(-1).toString(Qt::ISODate)}};
    // Declared outside the loop: the counter gives the worst gap over all the iterations, not an
    // average.
    double attenteMax = 0;
    for (auto _ : etat) {
        bool fini = false;
        std::exception_ptr erreur;
        QElapsedTimer depuisTop;
        QTimer sonde;
        sonde.setTimerType(Qt::PreciseTimer);
        sonde.setInterval(1);
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            // The gap since the last tick, in milliseconds, then the clock starts again. An idle
            // loop already shows about 1 ms, the timer's own interval.
            attenteMax = std::max(attenteMax, double(depuisTop.nsecsElapsed()) / 1e6);
            depuisTop.restart();
        });
        sonde.start();
        depuisTop.start();
        // The lambda captures nothing and receives all it uses as parameters. The closure is a
        // temporary that is gone after this statement, so captures would dangle once the coroutine
        // resumes. The references stay valid because the loop below does not leave this scope
        // before fini is set.
        auto tache = [](RapportsLocaux &m, const QString &c, const RapportsLocaux::Parametres &p, bool &f,
                        std::exception_ptr &e) -> QCoro::Task<> {
            try {
                benchmark::DoNotOptimize(co_await m.calculer(c, p));
            } catch (...) {
                // The exception is kept for the benchmark to report, and fini is set on this path
                // too; otherwise the loop below would wait forever.
                e = std::current_exception();
            }
            f = true;
        }(moteur, cle, annee, fini, erreur);
        // Sleeps until an event arrives, and the probe's ticks make sure that one does. If the
        // computation ended without suspending, fini is already true and no tick is ever handled.
        while (!fini)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Counts the stretch since the last tick, which no tick will measure. For a computation
        // that never gave way, this is its whole duration.
        attenteMax = std::max(attenteMax, double(depuisTop.nsecsElapsed()) / 1e6);
        sonde.stop();
        if (erreur) {
            try {
                // Rethrown only to reach its message. SkipWithError marks the run as failed but
                // does not leave the loop, hence the break.
                std::rethrow_exception(erreur);
            } catch (const std::exception &e) {
                etat.SkipWithError(e.what());
            }
            break;
        }
    }
    etat.counters["attente_max_ms"] = attenteMax;
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the timers and the event processing of the benchmarks.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The names depend on the reports available, so the benchmarks are registered at run time,
    // before RunSpecifiedBenchmarks. Five iterations are imposed instead of a number chosen by the
    // library.
    for (const auto &[cle, tables] : RapportsLocaux::tablesRequises())
        benchmark::RegisterBenchmark(("rapport/" + cle).toStdString().c_str(), rapport, cle)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
