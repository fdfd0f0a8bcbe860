/*
 * Checks ContexteLocal, which applies a local change and queues its operation as one unit, and
 * which answers questions on rights and on the system group from the database. The snapshots
 * stored with the operations come from InstantaneAnnulation and are tested here too. The fixture
 * supplies the clock and the uuids, so stored values can be predicted. A single settings row plays
 * the local change: its presence or absence afterwards tells whether the change was kept.
 */
#include "data/app_database.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "tests/support/app_temporaire.h"
#include "gestion/contexte_local.h"
#include "gestion/gestion_exception.h"
#include "tests/support/impression.h"
#include "data/instantane_annulation.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

class CadreLocal : public testing::Test
{
protected:
    void accorder(const QString &code)
    {
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    }
    std::vector<ParametreLocal> parametres() { return base.selectionner(base.parametresLocaux()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    // The sample change passed to operer(); the snapshots in these tests use the same key, "cle".
    void ecrireParametre() { base.inserer(base.parametresLocaux(), ParametresLocauxCompanion::insert("cle", "1")); }

    AppTemporaire app;
    // Refers into app, so app must stay declared above it.
    AppDatabase &base = app.base();
    int uuids = 0;
    // Both functions are called when needed, not once at construction: successive operations get
    // op-1, op-2 and so on.
    ContexteLocal contexte{base, [this] { return app.maintenant; },
                           [this] { return QStringLiteral("op-%1").arg(++uuids); }};
};

} // namespace

TEST_F(CadreLocal, lInstantaneSansLigneGardeLaCleLigneANull)
{
    // Given the table object, entree() finds the name "parametres_locaux" by itself; other tests
    // pass the name as text.
    const Json sans = InstantaneAnnulation::entree(base.parametresLocaux(), QStringLiteral("cle"), std::nullopt);
    EXPECT_EQ(sans.dump(), Json({{"table", "parametres_locaux"}, {"uuid", "cle"}, {"ligne", nullptr}}).dump());
    // Reading a missing key could pass for null, so the presence of the key is checked on its own.
    EXPECT_TRUE(sans.contains("ligne"));

    ecrireParametre();
    const ParametreLocal ligne = parametres().front();
    const Json avec = InstantaneAnnulation::entree(base.parametresLocaux(), QStringLiteral("cle"), ligne);
    EXPECT_EQ(avec.dump(), Json({{"table", "parametres_locaux"}, {"uuid", "cle"}, {"ligne", ligne.toJson()}}).dump());
}

TEST_F(CadreLocal, lOperationEcritLeChangementEtSaLigneDeFileEnsemble)
{
    // The change comes last, as a function, so that operer() can run it together with the
    // insertion into the queue.
    contexte.operer(types_operation::parametre_definir, {{"cle", "cle"}, {"valeur", 1}},
                    InstantaneAnnulation::entree(QStringLiteral("parametres_locaux"), "cle", nullptr),
                    [this] { ecrireParametre(); });
    // Undoes the first change and gives no snapshot, which is allowed: the annulation column then
    // stays null instead of holding the text "null".
    contexte.operer(types_operation::societe_modifier, Json::object(), std::nullopt,
                    [this] { base.supprimerTout(base.parametresLocaux()); });

    EXPECT_TRUE(parametres().empty());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].opUuid(), QStringLiteral("op-1"));
    EXPECT_EQ(ops[0].type(), QStringLiteral("parametre.definir"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"cle":"cle","valeur":1})"));
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"parametres_locaux","uuid":"cle","ligne":null})"));
    // The caller gives neither state nor date: operer() queues the operation as waiting and dates
    // it from the injected clock.
    EXPECT_EQ(ops[0].etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(ops[0].creeLe(), app.maintenant);
    EXPECT_EQ(ops[1].opUuid(), QStringLiteral("op-2"));
    EXPECT_EQ(ops[1].annulation(), std::nullopt);
}

TEST_F(CadreLocal, lesTextesDeLaFileGardentLesOctetsQueLeurDonnaitLaConversionEnQString)
{
    // Chosen to strain the encoding: accents, a character that takes two UTF-16 units, characters
    // JSON must escape, a control character and a fraction.
    const Json payload = {{"designation", "Épicerie fine « bio » à 12,50 €"},
                          {"note", "ticket 🧾\n\"cité\" \\ \t\x01"},
                          {"quantite", 2.5}};
    // The payload also serves as the row, so the same difficult texts go through the annulation
    // column.
    const Json annulation =
        InstantaneAnnulation::entree(QStringLiteral("parametres_locaux"), QStringLiteral("clé"), payload);
    contexte.operer(types_operation::parametre_definir, payload, annulation, [this] { ecrireParametre(); });

    // The texts as the UTF-16 binding of their dump stored them.
    base.executerSql(QStringLiteral("CREATE TABLE avant (payload TEXT, annulation TEXT)"));
    // Stores the same dumps by way of QString, as the reference to compare with.
    base.executerSql(QStringLiteral("INSERT INTO avant VALUES (?, ?)"),
                     {QString::fromStdString(payload.dump()), QString::fromStdString(annulation.dump())});
    // Each table holds one row, so the join gives one. Comparing hex() compares the stored bytes
    // themselves.
    const auto memes = base.requeteSql(QStringLiteral(
        "SELECT hex(o.payload) = hex(a.payload), hex(o.annulation) = hex(a.annulation) FROM outbox_ops o, avant a"));
    ASSERT_EQ(memes.size(), 1u);
    // 1 means equal. A null on either side would give null and fail as well.
    EXPECT_EQ(memes[0].valeurs(), (std::vector<ValeurSql>{qint64{1}, qint64{1}}));
    const OutboxOp op = operations().at(0);
    EXPECT_EQ(Json::parse(op.payload().toStdString()), payload);
    EXPECT_EQ(op.annulation(), QString::fromStdString(annulation.dump()));
}

// Breaks operer() once in the change and once in the queue; in both cases neither write may
// survive and the exception must come out with its own type.
TEST_F(CadreLocal, unEchecAChaqueEtapeNeLaisseNiChangementNiOperationEtRemonteTel)
{
    struct Echec
    {
        const char *nom;
        bool changement = false;
        bool file = false;
    };
    const Echec echecs[] = {
        {.nom = "le changement local echoue", .changement = true},
        {.nom = "l'insertion dans la file echoue", .file = true},
    };
    for (const Echec &echec : echecs) {
        SCOPED_TRACE(echec.nom);
        if (echec.file) {
            // Makes the database itself reject the queue row, while the local change is valid.
            base.executerSql(QStringLiteral(
                "CREATE TRIGGER refus BEFORE INSERT ON outbox_ops BEGIN SELECT RAISE(ABORT, 'file fermee'); END"));
        }
        const auto changement = [&] {
            // Writes before throwing, so the empty table checked below proves a rollback and not
            // merely a change that never started.
            ecrireParametre();
            if (echec.changement)
                throw GestionException(QStringLiteral("changement"), QStringLiteral("Changement impossible."));
        };
        const auto operer = [&] {
            contexte.operer(types_operation::parametre_definir, Json::object(),
                            InstantaneAnnulation::entree(QStringLiteral("parametres_locaux"), "cle", nullptr),
                            changement);
        };

        if (echec.file)
            EXPECT_THROW(operer(), SqliteException);
        else
            EXPECT_THAT(operer, LeveCode("changement"));
        EXPECT_TRUE(parametres().empty());
        EXPECT_TRUE(operations().empty());
        // A transaction left open would swallow the work of the next case.
        EXPECT_FALSE(base.enTransaction());
        // With the trigger gone, the cases can be put in any order.
        if (echec.file)
            base.executerSql(QStringLiteral("DROP TRIGGER refus"));
    }
}

TEST_F(CadreLocal, leDroitSeLitAChaqueControleEtUnSeulDesCodesSuffit)
{
    const QStringList codes = {droits::products_famille_edit, droits::societe_edit};
    // No right is granted yet. exiger() throws where aUnDroit() returns false for the same list.
    EXPECT_THAT([&] { contexte.exiger(codes); }, LeveCode("droit_insuffisant"));
    EXPECT_FALSE(contexte.aUnDroit(codes));

    // Granted after the context was built and seen at once, so rights are not kept in memory. One
    // of the two codes is enough.
    accorder(droits::societe_edit);
    EXPECT_NO_THROW(contexte.exiger(codes));
    EXPECT_TRUE(contexte.aUnDroit(codes));
    EXPECT_EQ(contexte.mesDroits(), QSet<QString>({droits::societe_edit}));

    // No hierarchy and no wildcard: codes are exact texts.
    accorder(QStringLiteral("products"));
    accorder(QStringLiteral("*"));
    EXPECT_THAT([&] { contexte.exiger({droits::products_famille_edit}); }, LeveCode("droit_insuffisant"));

    // Withdrawal takes effect at the next check as well.
    base.supprimerTout(base.droitsLocaux());
    EXPECT_THAT([&] { contexte.exiger(codes); }, LeveCode("droit_insuffisant"));
}

TEST_F(CadreLocal, leRefusDesDroitsPorteLeMessageCommun)
{
    try {
        contexte.exiger({droits::societe_edit});
        ADD_FAILURE() << "accepte";
    } catch (const GestionException &refus) {
        EXPECT_EQ(refus.message(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        // what() joins the code and the message, whereas message() gives only the text for the
        // user.
        EXPECT_STREQ(refus.what(),
                     "GestionException(droit_insuffisant): Vous n'avez pas le droit d'effectuer cette action.");
    }
}

TEST_F(CadreLocal, leGroupeSystemeSeLitAChaqueAppel)
{
    // With no stored state the answer is false. Of the values tried, only the text "1" gives true;
    // "true" does not.
    EXPECT_FALSE(contexte.groupeSysteme());
    base.ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("1"));
    EXPECT_TRUE(contexte.groupeSysteme());
    base.ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("0"));
    EXPECT_FALSE(contexte.groupeSysteme());
    base.ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("true"));
    EXPECT_FALSE(contexte.groupeSysteme());
}
