/*
 * Checks the frame that GestionService gives its operations: text clean-up, snapshots, the joint
 * write of a change and its outbox row, rights, and the system group flag. GestionEssai makes the
 * protected members callable, and the fixture hands it a database, a clock and numbered uuids. The
 * tests call the service, then read the tables directly to see what was really kept. Rights and
 * state are changed behind the service's back, which shows that it reads them again at each call.
 */
#include "app_database.h"
#include "app_temporaire.h"
#include "gestion_exception.h"
#include "gestion_service.h"
#include "impression.h"
#include "matchers.h"
#include "sqlite_exception.h"

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

// An operation of the service's own kind, written from its protected frame.
class GestionEssai : public GestionService
{
public:
    using GestionService::GestionService;
    using GestionService::_exiger;
    using GestionService::_groupeSysteme;
    using GestionService::_operer;
};

// GoogleTest builds a new fixture for each TEST_F, so each test starts with its own database, no
// right granted, and uuids from op-1.
class CadreGestion : public testing::Test
{
protected:
    void accorder(const char *code)
    {
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(QString::fromUtf8(code)));
    }
    std::vector<ParametreLocal> parametres() { return base.selectionner(base.parametresLocaux()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    void ecrireParametre() { base.inserer(base.parametresLocaux(), ParametresLocauxCompanion::insert("cle", "1")); }

    // The order of these members matters: base refers into app, and gestion is built from base, so
    // each must be declared after what it uses.
    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    GestionEssai gestion{base, [this] { return app.maintenant; },
                         [this] { return QStringLiteral("op-%1").arg(++uuids); }, std::nullopt};
};

} // namespace

TEST(Vide, donneLeTexteSansSesBlancsOuRien)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> texte;
        std::optional<QString> attendu;
    };
    // An absent text and a blank one both come out as nullopt, so callers have a single empty case
    // to handle. Tabs and line feeds count as blanks, and only the ends are trimmed: "  a b  "
    // gives "a b".
    const Cas cas[] = {
        {"rien", std::nullopt, std::nullopt},
        {"texte vide", QString(), std::nullopt},
        {"blancs seuls", QStringLiteral("   "), std::nullopt},
        {"tabulation et retour", QStringLiteral("\t\n "), std::nullopt},
        {"blancs autour, blanc interieur garde", QStringLiteral("  a b  "), QStringLiteral("a b")},
        {"deja propre", QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(GestionService::_vide(c.texte), c.attendu);
    }
}

TEST_F(CadreGestion, lInstantaneSansLigneGardeLaCleLigneANull)
{
    const Json sans = GestionService::_snap(base.parametresLocaux(), QStringLiteral("cle"), std::nullopt);
    // Comparing the dumps also checks the order of the keys, which ordered_json keeps as written.
    EXPECT_EQ(sans.dump(), Json({{"table", "parametres_locaux"}, {"uuid", "cle"}, {"ligne", nullptr}}).dump());
    // A null value still counts as a key present; this is what tells "there was no row" from a
    // snapshot without the key.
    EXPECT_TRUE(sans.contains("ligne"));

    ecrireParametre();
    const ParametreLocal ligne = parametres().front();
    const Json avec = GestionService::_snap(base.parametresLocaux(), QStringLiteral("cle"), ligne);
    EXPECT_EQ(avec.dump(), Json({{"table", "parametres_locaux"}, {"uuid", "cle"}, {"ligne", ligne.toJson()}}).dump());
}

TEST_F(CadreGestion, lOperationEcritLeChangementEtSaLigneDeFileEnsemble)
{
    // The row does not exist before this change, so its snapshot carries a null ligne. The
    // snapshot comes from a callback, not a value, so _operer decides when it is taken.
    gestion._operer([this] { ecrireParametre(); },
                    [] { return GestionService::_snap(QStringLiteral("parametres_locaux"), "cle", nullptr); },
                    {{"cle", "cle"}, {"valeur", 1}}, QStringLiteral("parametre.definir"));
    // An operation may have no snapshot: its annulation is then absent, not the text "null".
    gestion._operer([this] { base.supprimerTout(base.parametresLocaux()); }, [] { return std::nullopt; },
                    Json::object(), QStringLiteral("essai.sans_instantane"));

    // The first operation wrote the row and the second removed it, so an empty table shows that
    // both changes ran.
    EXPECT_TRUE(parametres().empty());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].opUuid(), QStringLiteral("op-1"));
    EXPECT_EQ(ops[0].type(), QStringLiteral("parametre.definir"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"cle":"cle","valeur":1})"));
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"parametres_locaux","uuid":"cle","ligne":null})"));
    EXPECT_EQ(ops[0].etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(ops[0].creeLe(), app.maintenant);
    EXPECT_EQ(ops[1].opUuid(), QStringLiteral("op-2"));
    EXPECT_EQ(ops[1].annulation(), std::nullopt);
}

TEST_F(CadreGestion, unEchecAChaqueEtapeNeLaisseNiChangementNiOperationEtRemonteTel)
{
    struct Echec
    {
        const char *nom;
        bool instantane = false;
        bool changement = false;
        bool file = false;
    };
    // One failure for each step of _operer. Fields left out stay false, so each case breaks a
    // single step.
    const Echec echecs[] = {
        {.nom = "l'instantane echoue", .instantane = true},
        {.nom = "le changement local echoue", .changement = true},
        {.nom = "l'insertion dans la file echoue", .file = true},
    };
    for (const Echec &echec : echecs) {
        SCOPED_TRACE(echec.nom);
        if (echec.file) {
            // The trigger makes SQLite itself reject the outbox row, so this failure arrives as a
            // SqliteException and not as a GestionException.
            base.executerSql(QStringLiteral(
                "CREATE TRIGGER refus BEFORE INSERT ON outbox_ops BEGIN SELECT RAISE(ABORT, 'file fermee'); END"));
        }
        const auto instantane = [&]() -> std::optional<Json> {
            if (echec.instantane)
                throw GestionException(QStringLiteral("instantane"), QStringLiteral("Instantane impossible."));
            return GestionService::_snap(QStringLiteral("parametres_locaux"), "cle", nullptr);
        };
        const auto changement = [&] {
            // The row is written before the throw, so finding the table empty afterwards proves a
            // rollback and not merely a change that never began.
            ecrireParametre();
            if (echec.changement)
                throw GestionException(QStringLiteral("changement"), QStringLiteral("Changement impossible."));
        };
        const auto operer = [&] {
            gestion._operer(changement, instantane, Json::object(), QStringLiteral("parametre.definir"));
        };

        // The exception must reach the caller as it was thrown, with its own type or code, not
        // wrapped in another.
        if (echec.file)
            EXPECT_THROW(operer(), SqliteException);
        else
            EXPECT_THAT(operer, LeveCode(echec.instantane ? "instantane" : "changement"));
        EXPECT_TRUE(parametres().empty());
        EXPECT_TRUE(operations().empty());
        // A transaction left open would carry over into the next case, which uses the same
        // database.
        EXPECT_FALSE(base.enTransaction());
        // The trigger belongs to the schema and outlives the case; left in place, it would make
        // later operations on this database fail.
        if (echec.file)
            base.executerSql(QStringLiteral("DROP TRIGGER refus"));
    }
}

TEST_F(CadreGestion, leDroitSeLitAChaqueControleEtUnSeulDesCodesSuffit)
{
    // Either code is enough: below, societe.edit alone opens the way although
    // products.famille_edit is never granted.
    const QStringList codes = {QStringLiteral("products.famille_edit"), QStringLiteral("societe.edit")};
    EXPECT_THAT([&] { gestion._exiger(codes); }, LeveCode("droit_insuffisant"));
    // aUnDroit answers the same question as _exiger, with false where the other throws.
    EXPECT_FALSE(gestion.aUnDroit(codes));

    accorder("societe.edit");
    EXPECT_NO_THROW(gestion._exiger(codes));
    EXPECT_TRUE(gestion.aUnDroit(codes));
    EXPECT_EQ(gestion.mesDroits(), QSet<QString>({QStringLiteral("societe.edit")}));

    // No hierarchy and no wildcard: codes are exact texts.
    accorder("products");
    accorder("*");
    EXPECT_THAT([&] { gestion._exiger({QStringLiteral("products.famille_edit")}); }, LeveCode("droit_insuffisant"));

    // The same service object refuses at once after the rights are gone, so a right withdrawn
    // takes effect without building a new service.
    base.supprimerTout(base.droitsLocaux());
    EXPECT_THAT([&] { gestion._exiger(codes); }, LeveCode("droit_insuffisant"));
}

TEST_F(CadreGestion, leRefusDesDroitsPorteLeMessageCommun)
{
    try {
        gestion._exiger({QStringLiteral("societe.edit")});
        // Without this line the test would pass when nothing is thrown, as the checks sit in the
        // catch block.
        ADD_FAILURE() << "accepte";
    } catch (const GestionException &refus) {
        EXPECT_EQ(refus.message(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        EXPECT_STREQ(refus.what(),
                     "GestionException(droit_insuffisant): Vous n'avez pas le droit d'effectuer cette action.");
    }
}

TEST_F(CadreGestion, leGroupeSystemeSeLitAChaqueAppel)
{
    // With no state written yet, the answer is false.
    EXPECT_FALSE(gestion._groupeSysteme());
    base.ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("1"));
    EXPECT_TRUE(gestion._groupeSysteme());
    base.ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("0"));
    EXPECT_FALSE(gestion._groupeSysteme());
    // Only the exact text "1" turns the flag on; "true" counts as off, like "0".
    base.ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("true"));
    EXPECT_FALSE(gestion._groupeSysteme());
}
