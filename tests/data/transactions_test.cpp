/*
 * Checks transactions on a temporary database and what listeners are told about them: nested calls
 * act as savepoints, exceptions roll back, and a commit announces the tables it wrote. The fixture
 * subscribes once and records each announcement as a set of table names, so a test can compare
 * both the rows left and the exact sequence of announcements. Watched queries, which run again
 * when their tables change, and listeners that withdraw or throw are tested on the same mechanism.
 */
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "tests/data/tables/essai.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);

// Two small test tables and a listener that is active for the whole test. The helpers write
// through the base directly, so the same call is a commit of its own or part of a transaction,
// depending on where it stands.
class Transactions : public testing::Test
{
protected:
    Transactions() : articles(essai.base()), journaux(essai.base())
    {
        essai.base().executerSql(ArticlesEssaiTable::declaration().creationSql());
        essai.base().executerSql(JournauxEssaiTable::declaration().creationSql());
        // Subscribed after the tables are created, so the record starts empty and holds nothing
        // but what the test itself does.
        abonnement = essai.base().ecouterChangements(
            [this](const QSet<QString> &tables) { notifications.push_back(tables); });
    }

    // The price of 100 matters to the watched query, whose condition is a price above 50: each
    // article made here satisfies it.
    void article(const QString &uuid)
    {
        essai.base().inserer(articles, ArticlesEssaiCompanion::insert(uuid, QStringLiteral("Article"), 100, instant));
    }
    void journal(const QString &op)
    {
        essai.base().inserer(journaux, JournauxEssaiCompanion::insert(op, QStringLiteral("message")));
    }
    size_t nombreArticles() { return essai.base().selectionner(articles).size(); }
    size_t nombreJournaux() { return essai.base().selectionner(journaux).size(); }

    BaseTemporaire essai;
    ArticlesEssaiTable articles;
    JournauxEssaiTable journaux;
    std::vector<QSet<QString>> notifications;
    // Declared last, so destroyed first: its callback writes to notifications through this, and
    // must be gone before that vector and the base are.
    Abonnement abonnement;
};

// A type of its own, so that EXPECT_THROW and the catch clauses accept the failure the test caused
// and not an error from the database.
struct Echec : std::runtime_error
{
    Echec() : std::runtime_error("échec voulu") {}
};

const QString tableArticles = QStringLiteral("articles_essai");
const QString tableJournaux = QStringLiteral("journaux_essai");

} // namespace

TEST_F(Transactions, unSavepointAnnuleGardeLeTravailExterieur)
{
    essai.base().transaction([&] {
        article(QStringLiteral("a1"));
        // The exception leaves the inner transaction, which undoes a2 and op-1, and is caught by
        // EXPECT_THROW inside the outer one. The outer body thus goes on and writes a3, leaving
        // two articles, a1 and a3.
        EXPECT_THROW(essai.base().transaction([&] {
            article(QStringLiteral("a2"));
            journal(QStringLiteral("op-1"));
            throw Echec();
        }),
                     Echec);
        article(QStringLiteral("a3"));
    });
    EXPECT_EQ(nombreArticles(), 2u);
    EXPECT_EQ(nombreJournaux(), 0u);
    // The rolled-back savepoint wrote the journal table for nothing: only the kept work is announced.
    EXPECT_EQ(notifications, std::vector<QSet<QString>>({{tableArticles}}));
}

TEST_F(Transactions, uneExceptionDansLaTransactionExterieureAnnuleTout)
{
    EXPECT_THROW(essai.base().transaction([&] {
        article(QStringLiteral("a1"));
        // This inner transaction ends normally, but its work is final only when the outer one
        // commits. The exception that follows must remove op-1 along with a1.
        essai.base().transaction([&] { journal(QStringLiteral("op-1")); });
        throw Echec();
    }),
                 Echec);
    EXPECT_EQ(nombreArticles(), 0u);
    EXPECT_EQ(nombreJournaux(), 0u);
    EXPECT_TRUE(notifications.empty());
    EXPECT_FALSE(essai.base().enTransaction());

    // The connection is usable again at once.
    article(QStringLiteral("a2"));
    EXPECT_EQ(nombreArticles(), 1u);
}

TEST_F(Transactions, uneEcritureRefuseeAnnuleSaTransaction)
{
    EXPECT_THAT(
        [&] {
            essai.base().transaction([&] {
                article(QStringLiteral("a1"));
                // The empty companion lacks its required values and is refused. a1 was written
                // just before, so finding no article shows that the refusal rolled back the whole
                // transaction.
                essai.base().inserer(articles, ArticlesEssaiCompanion{});
            });
        },
        LeveCode("donnees_invalides"));
    EXPECT_EQ(nombreArticles(), 0u);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(Transactions, laTransactionRendLaValeurDeSonCorps)
{
    // The id returned by the insert passes through the lambda and then through transaction(), and
    // is compared with the row read back after the commit.
    const qint64 id = essai.base().transaction([&] {
        return essai.base().inserer(journaux, JournauxEssaiCompanion::insert(QStringLiteral("op-1"), QStringLiteral("m")));
    });
    EXPECT_EQ(essai.base().selectionner(journaux).at(0).id(), id);
}

TEST_F(Transactions, chaqueValidationNotifieUneFoisLesTablesEcrites)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> ecrire;
        // One set for each announcement expected, in order. An empty list means silence, and two
        // writes to the same table in one commit make a single entry.
        std::vector<QSet<QString>> attendu;
    };
    const Cas cas[] = {
        {"une transaction sur deux tables, plusieurs écritures",
         [&] {
             essai.base().transaction([&] {
                 article(QStringLiteral("a1"));
                 article(QStringLiteral("a2"));
                 essai.base().transaction([&] { journal(QStringLiteral("op-1")); });
             });
         },
         {{tableArticles, tableJournaux}}},
        {"une instruction hors transaction", [&] { article(QStringLiteral("a9")); }, {{tableArticles}}},
        // SQLite's own update hook misses this one; the layer does not.
        {"DELETE FROM sans WHERE", [&] { essai.base().supprimerTout(articles); }, {{tableArticles}}},
        {"SQL personnalisé qui nomme ses tables",
         [&] {
             // The layer does not work out the tables from custom SQL here: the last argument
             // names them, and it is what the announcement carries.
             essai.base().executerSql(QStringLiteral("DELETE FROM journaux_essai"), {}, {tableJournaux});
         },
         {{tableJournaux}}},
        {"une lecture seule", [&] { essai.base().transaction([&] { nombreArticles(); }); }, {}},
        {"une mise à jour sans valeur", [&] {
             essai.base().mettreAJour(articles, ArticlesEssaiCompanion{}, articles.uuid().egal(QStringLiteral("a1")));
         }, {}},
        {"une transaction annulée",
         [&] {
             try {
                 essai.base().transaction([&] {
                     article(QStringLiteral("a5"));
                     throw Echec();
                 });
             } catch (const Echec &) {
             }
         },
         {}},
        // A run of retained transactions is told once, when signalled; a plain
        // transaction in between is told at once.
        {"des transactions retenues, signalées ensuite",
         [&] {
             // Trace: r1 is held back; r2 is told at once, as the articles table alone; op-r is
             // held back too, even though a plain transaction nested in the retained one wrote it.
             // Signalling then tells both tables in one set.
             EcrituresRetenues retenues;
             essai.base().transactionRetenue(retenues, [&] { article(QStringLiteral("r1")); });
             essai.base().transaction([&] { article(QStringLiteral("r2")); });
             essai.base().transactionRetenue(retenues, [&] {
                 essai.base().transaction([&] { journal(QStringLiteral("op-r")); });
             });
             essai.base().signalerEcritures(retenues);
         },
         {{tableArticles}, {tableArticles, tableJournaux}}},
        {"une transaction retenue annulée ne retient rien",
         [&] {
             // Signalling after the rollback must say nothing. The single announcement expected is
             // that of r6, a plain insert; had r5 been retained, there would be two.
             EcrituresRetenues retenues;
             try {
                 essai.base().transactionRetenue(retenues, [&] {
                     article(QStringLiteral("r5"));
                     throw Echec();
                 });
             } catch (const Echec &) {
             }
             essai.base().signalerEcritures(retenues);
             article(QStringLiteral("r6"));
         },
         {{tableArticles}}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database and one record, so what the previous case announced is
        // dropped before the next one writes.
        notifications.clear();
        c.ecrire();
        EXPECT_EQ(notifications, c.attendu);
    }
}

TEST_F(Transactions, uneRequeteSurveilleeSuitSesTablesEtSArreteAvecSaPage)
{
    std::vector<size_t> tailles;
    auto surveillee = essai.base().surveiller(articles, Selection{.condition = articles.prixMineur().superieur(50)},
                                              [&](const std::vector<ArticleEssai> &lignes) {
                                                  tailles.push_back(lignes.size());
                                              });
    // The callback is called once on creation, with the current result, here no row. The
    // transaction then adds two articles and causes one more call, with 2, not one call per
    // insert.
    EXPECT_EQ(tailles, std::vector<size_t>({0}));

    essai.base().transaction([&] {
        article(QStringLiteral("a1"));
        article(QStringLiteral("a2"));
    });
    EXPECT_EQ(tailles, std::vector<size_t>({0, 2}));

    journal(QStringLiteral("op-1"));
    EXPECT_EQ(tailles, std::vector<size_t>({0, 2}));

    // Destroying the object ends the watch: a3 satisfies the condition but adds no call.
    surveillee.reset();
    article(QStringLiteral("a3"));
    EXPECT_EQ(tailles, std::vector<size_t>({0, 2}));
}

TEST_F(Transactions, unEcouteurPeutSeRetirerPendantUneNotification)
{
    int appels = 0;
    std::unique_ptr<RequeteSurveillee> surveillee;
    // The pointer is declared beforehand so that the callback can reset it. Call 1 happens during
    // creation, before the assignment; call 2 follows a1 and destroys the query from inside its
    // own notification. a2 then causes no third call, while the fixture's listener hears both
    // inserts.
    surveillee = essai.base().surveiller(QStringLiteral("SELECT count(*) FROM articles_essai"), {}, {tableArticles},
                                         [&](const std::vector<LigneResultat> &) {
                                             if (++appels == 2)
                                                 surveillee.reset();
                                         });
    article(QStringLiteral("a1"));
    article(QStringLiteral("a2"));
    EXPECT_EQ(appels, 2);
    EXPECT_EQ(notifications.size(), 2u);
}

TEST(Abonnements, unAbonnementSurvitASaBase)
{
    // Declared outside the block in order to outlive the base. Ending it afterwards, by hand and
    // then in its destructor, must not reach for the base that is gone.
    Abonnement abonnement;
    {
        BaseTemporaire essai;
        abonnement = essai.base().ecouterChangements([](const QSet<QString> &) {});
    }
    abonnement.resilier();
}

TEST_F(Transactions, unEcouteurQuiEchoueNAnnulePasCeQuiEstValideNiNePriveLesAutres)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> ecrire;
        std::function<void()> echouer;
    };
    // The last case throws an int, which a handler for std::exception would let through, so the
    // layer has to stop exceptions of other types as well.
    const Cas cas[] = {
        {"transaction", [&] { essai.base().transaction([&] { article(QStringLiteral("a1")); }); }, [] { throw Echec(); }},
        {"transaction et savepoint",
         [&] {
             essai.base().transaction([&] {
                 article(QStringLiteral("a1"));
                 essai.base().transaction([&] { journal(QStringLiteral("op-1")); });
             });
         },
         [] { throw Echec(); }},
        {"écriture hors transaction", [&] { article(QStringLiteral("a1")); }, [] { throw Echec(); }},
        {"exception qui n'est pas une std::exception",
         [&] { essai.base().transaction([&] { article(QStringLiteral("a1")); }); }, [] { throw 42; }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        essai.base().supprimerTout(articles);
        essai.base().supprimerTout(journaux);
        // Cleared after the two deletions, which are announced like other writes and would be
        // counted.
        notifications.clear();
        int suivants = 0;
        // The failing listener is registered before the counting one, and after the fixture's. The
        // counter therefore shows that a failure does not stop the round for those that come
        // later.
        const Abonnement enEchec = essai.base().ecouterChangements([&](const QSet<QString> &) { c.echouer(); });
        const Abonnement suivant = essai.base().ecouterChangements([&](const QSet<QString> &) { ++suivants; });

        // The data is already committed when listeners run, so their failure must not reach the
        // writer, who would take it for a failed write.
        EXPECT_NO_THROW(c.ecrire());
        EXPECT_FALSE(essai.base().enTransaction());
        EXPECT_EQ(nombreArticles(), 1u);
        EXPECT_EQ(notifications.size(), 1u);
        EXPECT_EQ(suivants, 1);

        // The levels are whole: the next transaction commits and is heard.
        EXPECT_NO_THROW(essai.base().transaction([&] { article(QStringLiteral("a2")); }));
        EXPECT_EQ(nombreArticles(), 2u);
        EXPECT_EQ(suivants, 2);
    }
}
