/*
 * Checks the path of a stock operation through the shared context: exiger refuses a caller who
 * lacks the right, then operer takes the snapshots, applies the change and queues one outbox row,
 * all in one transaction. The fixture's sortir makes both calls in that order on product p-1, and
 * the tests then read the tables back to see what was kept. The failure test calls operer
 * directly, with a snapshot or change that throws or an operation uuid already taken. The cases of
 * a loop share one database, so each loop resets it or compares with what stood before the call.
 */
#include "tests/stocks/banc_stocks.h"

#include "data/instantane_annulation.h"
#include "data/sqlite_exception.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// A stock operation as the use cases build it: the rights first, then one
// transaction that lowers a product's stock and queues "demarque.creer".
class Cadre : public BancStocks
{
protected:
    // Stock is held in thousandths: each test starts with 5 units of p-1.
    Cadre() { produit(QStringLiteral("p-1"), 5000, 10'000); }

    // The rights are checked before operer opens its transaction, so a refusal leaves nothing to
    // roll back.
    void sortir(const QStringList &codes)
    {
        contexte.exiger(codes);
        contexte.operer(
            types_operation::demarque_creer, Json{{"uuid", "p-1"}, {"quantite", 1000}, {"motif", nullptr}},
            [&] {
                // Runs before the change below, so the entry for p-1 still holds 5000. Nothing is
                // stored under d-1, and its entry is built with nullopt to record that the row did
                // not exist.
                return std::vector<Json>{
                    lectures.snapProduit(QStringLiteral("p-1")),
                    InstantaneAnnulation::entree(base.demarquesLocales(), QStringLiteral("d-1"), std::nullopt)};
            },
            [&] {
                // The new stock is written as a fixed value, 5000 - 1000, and is not computed from
                // the payload: change both together.
                base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 4000},
                                 base.produitsLocaux().uuid().egal(QStringLiteral("p-1")));
            });
    }
};

} // namespace

// Holding any one code of the list is enough, compared as the exact text;
// a refusal reads no record and writes nothing.
TEST_F(Cadre, lesDroitsDecidentAvantToutEtUnRefusNEcritRien)
{
    struct Cas
    {
        const char *nom;
        QStringList accordes;
        QStringList exiges;
        bool accepte;
    };
    const Cas cas[] = {
        {"aucun droit", {}, {"stocks.ajuster"}, false},
        {"un autre droit", {"stocks.view"}, {"stocks.ajuster"}, false},
        {"prefixe du code", {"stocks"}, {"stocks.ajuster"}, false},
        {"casse differente", {"Stocks.Ajuster"}, {"stocks.ajuster"}, false},
        {"liste vide", {"stocks.ajuster"}, {}, false},
        {"le seul code", {"stocks.ajuster"}, {"stocks.ajuster"}, true},
        {"le second de la liste", {"inventaire.create"}, {"inventaire.ajuster", "inventaire.create"}, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // An accepted case leaves a stock of 4000 and a queued operation. Rights, queue and stock
        // are put back so that no case depends on the one before it.
        base.supprimerTout(base.droitsLocaux());
        base.supprimerTout(base.outboxOps());
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 5000},
                         base.produitsLocaux().uuid().egal(QStringLiteral("p-1")));
        accorder(c.accordes);
        const auto avant = produits();
        if (c.accepte) {
            sortir(c.exiges);
            EXPECT_EQ(operations().size(), 1u);
            continue;
        }
        try {
            sortir(c.exiges);
            // Reached only when sortir returns normally. The failure is recorded without throwing,
            // so the checks after the catch still run and show what was written.
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &refus) {
            EXPECT_EQ(refus.code(), QStringLiteral("droit_insuffisant"));
            EXPECT_EQ(refus.message(), QString::fromUtf8(droitRefuse));
        }
        EXPECT_EQ(produits(), avant);
        EXPECT_TRUE(operations().empty());
    }
}

// One outbox row beside the change: its own uuid, the type, the payload and
// the snapshot as JSON text in the order written, the clock's time, and the
// columns the synchronisation owns at their defaults.
TEST_F(Cadre, laFileRecoitUneOperationAvecSonInstantaneDAvantLeChangement)
{
    accorder({QStringLiteral("stocks.ajuster")});
    uuidsPrevus = {QStringLiteral("op-1")};
    // Read before sortir, because this row is what the snapshot must contain; afterwards the stock
    // would already be 4000.
    const Json ligneAvant = lectures.produit(QStringLiteral("p-1"))->toJson();

    sortir({QStringLiteral("stocks.ajuster")});

    EXPECT_EQ(lectures.produit(QStringLiteral("p-1"))->stockMilli(), 4000);
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    const OutboxOp &op = ops.front();
    EXPECT_EQ(op.opUuid(), QStringLiteral("op-1"));
    EXPECT_EQ(op.type(), QStringLiteral("demarque.creer"));
    // The JSON type keeps keys in insertion order, so this text comparison also fixes the order of
    // the payload's fields and the explicit null.
    EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"p-1","quantite":1000,"motif":null})");
    EXPECT_EQ(op.creeLe(), app.maintenant);
    EXPECT_EQ(op.etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(op.tentatives(), 0);
    // The entries follow the order in which the snapshot function returned them, and an absent row
    // is a null ligne, not a missing entry.
    const std::string attendu = R"({"multi":[{"table":"produits_locaux","uuid":"p-1","ligne":)" + ligneAvant.dump() +
                                R"(},{"table":"demarques_locales","uuid":"d-1","ligne":null}]})";
    EXPECT_EQ(op.annulation().value_or(QString()).toStdString(), attendu);
    // Guards the comparison above: the expected row really carries the stock from before the
    // change.
    EXPECT_EQ(ligneAvant.at("stockMilli"), 5000);
}

// Whatever step fails, the database is left as before the call and the
// error reaches the caller as it was raised.
TEST_F(Cadre, unEchecAUneEtapeQuelconqueAnnuleToutLaTransaction)
{
    // Already in the queue before every case. The last case draws the same uuid for its own
    // operation, which makes the final insert fail after the change was applied.
    base.inserer(base.outboxOps(), OutboxOpsCompanion::insert(QStringLiteral("op-pris"), QStringLiteral("autre"),
                                                              QStringLiteral("{}"), app.maintenant));
    // Writes to two tables, so a partial rollback would show in one of them. Calling it twice
    // inserts d-1 twice, which the database refuses.
    const auto ecrire = [&] {
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 0},
                         base.produitsLocaux().uuid().egal(QStringLiteral("p-1")));
        base.inserer(base.demarquesLocales(),
                     DemarquesLocalesCompanion::insert(QStringLiteral("d-1"), QStringLiteral("p-1"), 5000));
    };
    const auto instantanes = [&] { return std::vector<Json>{lectures.snapProduit(QStringLiteral("p-1"))}; };
    struct Cas
    {
        const char *nom;
        std::function<void()> changement;
        std::function<std::vector<Json>()> instantanes;
        std::deque<QString> uuids;
        // Receives the call to operer and checks the kind of error that comes out of it: a
        // business refusal or a database error.
        std::function<void(const std::function<void()> &)> verifier;
    };
    const auto refus = [](const std::function<void()> &appel) {
        try {
            appel();
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &e) {
            EXPECT_EQ(e.code(), QStringLiteral("stock_insuffisant"));
        }
    };
    const auto erreurBase = [](const std::function<void()> &appel) { EXPECT_THROW(appel(), SqliteException); };
    const Cas cas[] = {
        {"instantane illisible",
         ecrire,
         [&]() -> std::vector<Json> {
             // The snapshot function itself writes before it throws. The empty table expected at
             // the end shows that snapshots are taken inside the transaction too.
             base.inserer(base.demarquesLocales(),
                          DemarquesLocalesCompanion::insert(QStringLiteral("d-0"), QStringLiteral("p-1"), 1));
             throw GestionException(QStringLiteral("stock_insuffisant"), QStringLiteral("Stock insuffisant."));
         },
         {},
         refus},
        {"refus apres une ecriture",
         [&] {
             ecrire();
             throw GestionException(QStringLiteral("stock_insuffisant"), QStringLiteral("Stock insuffisant."));
         },
         instantanes,
         {},
         refus},
        {"ligne refusee par la base",
         [&] {
             ecrire();
             ecrire();
         },
         instantanes,
         {},
         erreurBase},
        {"operation deja en file", ecrire, instantanes, {QStringLiteral("op-pris")}, erreurBase},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        uuidsPrevus = c.uuids;
        const auto avant = produits();
        // exiger is left out here, so the cases exercise the transaction alone.
        c.verifier([&] { contexte.operer(types_operation::demarque_creer, Json{{"uuid", "p-1"}}, c.instantanes, c.changement); });
        EXPECT_EQ(produits(), avant);
        EXPECT_TRUE(base.selectionner(base.demarquesLocales()).empty());
        // The one operation left is op-pris, queued before the loop.
        EXPECT_EQ(operations().size(), 1u);
    }
}

// An unknown product is not an error for the snapshot: the null line records that there was
// nothing to bring back.
TEST_F(Cadre, unProduitInconnuALigneNulleDansSonInstantane)
{
    EXPECT_EQ(lectures.snapProduit(QStringLiteral("p-absent")).dump(),
              R"({"table":"produits_locaux","uuid":"p-absent","ligne":null})");
    EXPECT_FALSE(lectures.produit(QStringLiteral("p-absent")));
}
