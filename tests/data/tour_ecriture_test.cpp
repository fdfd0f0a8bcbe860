#include "data/connexion.h"
#include "data/ouverture_base.h"
#include "data/sqlite_exception.h"
#include "data/tour_ecriture.h"
#include "tests/support/base_temporaire.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

// A housekeeping loop that begins again as soon as it commits, each of its
// transactions holding the lock a while, as a pull's pages do. The event
// loop's writes go in between its transactions: SQLite alone would give the
// lock back to the loop, and each write would wait out the busy timeout and
// be refused. So would a single statement outside a transaction.
TEST(TourEcriture, lesEcrituresDuPostePassentEntreLesTransactionsDUneBoucleDEntretien)
{
    QTemporaryDir dossier;
    const auto base = ouvrirBaseChiffree(dossier.filePath(QStringLiteral("essai.db")), BaseTemporaire::cleEssai());
    base->executerSql(QStringLiteral("CREATE TABLE essai (origine TEXT)"));

    std::atomic<bool> fin = false;
    std::atomic<int> transactionsEntretien = 0;
    std::thread entretien([&, ouvrir = base->ouvreurEntretien()] {
        const auto connexion = ouvrir();
        while (!fin) {
            connexion->commencerEcriture();
            connexion->executer(QStringLiteral("INSERT INTO essai VALUES ('entretien')"));
            std::this_thread::sleep_for(20ms);
            connexion->executer(QStringLiteral("COMMIT"));
            ++transactionsEntretien;
        }
    });
    while (transactionsEntretien == 0)
        std::this_thread::sleep_for(1ms);

    // A sale is a transaction; a basket's line, a single statement.
    const QString insertion = QStringLiteral("INSERT INTO essai VALUES ('poste')");
    const std::vector<std::pair<const char *, std::function<void()>>> ecritures = {
        {"une transaction", [&] { base->transaction([&] { base->executerSql(insertion, {}, {}); }); }},
        {"une instruction seule", [&] { base->executerSql(insertion, {}, {}); }},
    };
    constexpr int fois = 10;
    for (const auto &[nom, ecrire] : ecritures) {
        int refusees = 0;
        for (int i = 0; i < fois; ++i) {
            try {
                ecrire();
            } catch (const SqliteException &) {
                ++refusees;
            }
        }
        EXPECT_EQ(refusees, 0) << nom;
    }
    fin = true;
    entretien.join();

    EXPECT_EQ(base->requeteSql(QStringLiteral("SELECT count(*) FROM essai WHERE origine = 'poste'")).front().valeurs(),
              std::vector<ValeurSql>{qint64(fois * ecritures.size())});
}

// A statement whose preparation waits for the lock, to read a schema another
// connection changed, and then fails: the wait it told the turn ends with
// it, or every housekeeping transaction after it would wait its five seconds.
TEST(TourEcriture, uneAttenteQuiFinitEnEchecNeRetientPasLEntretien)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("essai.db"));
    // Without the log, a writer keeps readers out: the preparation waits.
    const auto poste = Connexion::ouvrir(chemin, BaseTemporaire::cleEssai());
    const auto autre = Connexion::ouvrir(chemin, BaseTemporaire::cleEssai());
    const auto tour = std::make_shared<TourEcriture>();
    poste->rejoindreTour(tour, Connexion::Rang::premier);
    autre->executer(QStringLiteral("CREATE TABLE essai (x)"));
    autre->executer(QStringLiteral("BEGIN EXCLUSIVE"));
    std::thread liberation([&] {
        std::this_thread::sleep_for(50ms);
        autre->executer(QStringLiteral("COMMIT"));
    });
    EXPECT_THROW(poste->executer(QStringLiteral("SELECT * FROM absente")), SqliteException);
    liberation.join();

    const auto debut = std::chrono::steady_clock::now();
    tour->laisserPasser();
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 1s);
}
