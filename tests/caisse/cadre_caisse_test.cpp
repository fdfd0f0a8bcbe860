/*
 * Exercises the till service and its context on a test bench: device code, refusal text, open
 * session, shop, right to sell and operation queue. Table-driven tests name their rows with
 * SCOPED_TRACE, and those that touch the database empty the tables they fill before the next row.
 * Sale checks go through the context, which looks for an open session first and for a right
 * second. Queue checks read back what enfiler stored, with a clock and a uuid generator that give
 * predictable values.
 */
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "tests/caisse/banc_caisse.h"
#include "caisse/caisse_exception.h"
#include "caisse/commande_resto_caisse.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// The code is built by dropping the dashes, upper-casing, keeping the first four characters and
// padding on the right with 0. So "ab-c" becomes ABC, then ABC0, and an empty identifier still
// gives a full-width 0000.
TEST(CodeAppareil, sansTiretsEnCapitalesSurQuatreCaracteres)
{
    struct Cas
    {
        const char *nom;
        const char *identifiant;
        const char *code;
    };
    const Cas cas[] = {
        {"trop court : complété de 0", "ab-c", "ABC0"},
        {"un uuid : ses quatre premiers", "3f2a9c1e-1111-4222-8333-444455556666", "3F2A"},
        {"les tirets ne comptent pas", "a-b-c-d-e", "ABCD"},
        {"vide", "", "0000"},
        {"rien que des tirets", "----", "0000"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CaisseService::codeAppareil(QString::fromUtf8(c.identifiant)), QString::fromUtf8(c.code));
    }
}

// what() joins the class name, the code in brackets and the message, so a log that only knows
// std::exception still shows the refusal's code.
TEST(CaisseExceptionTexte, nommeLaClasseLeCodeEtLeMessage)
{
    const CaisseException refus(QStringLiteral("session_absente"),
                                QStringLiteral("Ouvrez d'abord la session de caisse."));
    EXPECT_EQ(refus.code(), QStringLiteral("session_absente"));
    EXPECT_EQ(refus.message(), QStringLiteral("Ouvrez d'abord la session de caisse."));
    EXPECT_STREQ(refus.what(), "CaisseException(session_absente): Ouvrez d'abord la session de caisse.");
}

// Googletest builds a new fixture object for each test, so rows written by one test do not reach
// the next. Within one test the bench is shared by the loop's rows.
class CadreCaisse : public testing::Test, public BancCaisse
{
};

TEST_F(CadreCaisse, leCodeDuPosteEstCeluiDonneALaConstruction)
{
    EXPECT_EQ(service.codeAppareil(), QStringLiteral("AB12"));
}

// The status decides, not the position: s-2 is found although closed sessions were written both
// before and after it.
TEST_F(CadreCaisse, laSessionOuverteEstCelleDeStatutOuverte)
{
    EXPECT_EQ(service.sessionOuverte(), std::nullopt);
    session(QStringLiteral("s-1"), QStringLiteral("MAG-1"), QStringLiteral("fermee"));
    EXPECT_EQ(service.sessionOuverte(), std::nullopt);
    session(QStringLiteral("s-2"), QStringLiteral("MAG-2"));
    session(QStringLiteral("s-3"), QStringLiteral("MAG-1"), QStringLiteral("fermee"));
    // ASSERT ends the test here when there is no session, because the next line dereferences the
    // optional.
    ASSERT_TRUE(service.sessionOuverte());
    EXPECT_EQ(service.sessionOuverte()->uuid(), QStringLiteral("s-2"));
}

// An open session binds the till to its shop, and there is no fallback if that shop is inactive or
// unknown. Without a session, the first active shop with a code wins in written order: m-z is
// chosen over m-a, so neither the uuid nor the code sorts them.
TEST_F(CadreCaisse, leMagasinDeLaCaisse)
{
    struct Magasin
    {
        const char *uuid;
        // nullopt writes a shop without a code, which cannot be picked when no session is open.
        std::optional<QString> code;
        const char *statut = "actif";
    };
    struct Cas
    {
        const char *nom;
        std::vector<Magasin> magasins;
        // The code of the open session; none without one.
        const char *sessionSur;
        std::optional<QString> attendu;
    };
    const Cas cas[] = {
        {"aucun magasin", {}, nullptr, std::nullopt},
        {"sans session : le premier actif qui a un code, dans l'ordre d'écriture",
         {{"m-c", QStringLiteral("C"), "inactif"},
          {"m-b", std::nullopt},
          {"m-z", QStringLiteral("Z")},
          {"m-a", QStringLiteral("A")}},
         nullptr,
         QStringLiteral("m-z")},
        {"sans session ni magasin utilisable",
         {{"m-a", QStringLiteral("A"), "inactif"}, {"m-b", std::nullopt}},
         nullptr,
         std::nullopt},
        {"le magasin de la session, même s'il n'est pas le premier",
         {{"m-a", QStringLiteral("A")}, {"m-b", QStringLiteral("B")}},
         "B",
         QStringLiteral("m-b")},
        {"le magasin de la session désactivé depuis : aucun, même avec d'autres actifs",
         {{"m-a", QStringLiteral("A")}, {"m-b", QStringLiteral("B"), "inactif"}},
         "B",
         std::nullopt},
        {"le code de la session ne désigne aucun magasin", {{"m-a", QStringLiteral("A")}}, "X", std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Without this clearing, a shop left by the previous row would come first in written order
        // and be picked instead.
        base.supprimerTout(base.magasinsLocaux());
        base.supprimerTout(base.sessionsCaisseLocales());
        // The vector's order is the order of writing, which the sessionless rows depend on.
        for (const auto &m : c.magasins)
            magasin(QString::fromUtf8(m.uuid), m.code, QString::fromUtf8(m.statut));
        // A null pointer means that no session is written at all, which differs from a code that
        // matches no shop, such as "X".
        if (c.sessionSur)
            session(QStringLiteral("s-1"), QString::fromUtf8(c.sessionSur));
        EXPECT_EQ(contexte.magasinUuidCaisse(), c.attendu);
    }
}

// The session is checked before the right, so the first row is refused with session_absente
// although the right is held. The restaurant rights widen the accepted set without replacing it:
// vente.create passes in both modes, resto.vente.create only for an order.
TEST_F(CadreCaisse, laSessionPuisLeDroitDeVendre)
{
    struct Cas
    {
        const char *nom;
        // Null writes no session, while "fermee" writes one that must not count; both lead to the
        // same refusal.
        const char *statutSession;
        QStringList droits;
        bool restaurant;
        // The refusal's code; none when it passes.
        const char *refus;
    };
    const Cas cas[] = {
        {"sans session, même avec le droit", nullptr, {droits::vente_create}, false, "session_absente"},
        {"une session fermée ne compte pas", "fermee", {droits::vente_create}, false, "session_absente"},
        {"session sans aucun droit", "ouverte", {}, false, "droit_insuffisant"},
        {"vente.create", "ouverte", {droits::vente_create}, false, nullptr},
        {"mobile.vente suffit", "ouverte", {droits::mobile_vente}, false, nullptr},
        {"un droit voisin ne suffit pas", "ouverte", {droits::ventes_remise}, false, "droit_insuffisant"},
        {"droit du restaurant hors commande", "ouverte", {droits::resto_vente_create}, false,
         "droit_insuffisant"},
        {"resto.vente.create pour une commande", "ouverte", {droits::resto_vente_create}, true, nullptr},
        {"resto.caisse.operation pour une commande", "ouverte", {droits::resto_caisse_operation}, true,
         nullptr},
        {"une commande accepte aussi vente.create", "ouverte", {droits::vente_create}, true, nullptr},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Rights add up in the table, so one left by an earlier row could let a row pass that
        // expects droit_insuffisant.
        base.supprimerTout(base.droitsLocaux());
        base.supprimerTout(base.sessionsCaisseLocales());
        if (c.statutSession)
            session(QStringLiteral("s-1"), QStringLiteral("MAG-1"), QString::fromUtf8(c.statutSession));
        accorder(c.droits);
        // The call is wrapped so that the matcher can run it and inspect the exception. Capturing
        // by reference is enough because it runs within the same iteration.
        const auto action = [&] {
            // The list holds additional accepted rights. An empty one leaves the ordinary selling
            // rights, as the vente.create and mobile.vente rows show.
            contexte.exigerSessionEtDroit(c.restaurant ? CommandeRestoCaisse::droitsDeVente() : QStringList());
        };
        if (c.refus)
            EXPECT_THAT(action, LeveCode(c.refus));
        else
            EXPECT_NO_THROW(action());
    }
}

// One test reaches both refusals in turn: with nothing written the session is missing, and once it
// is open the right is what lacks.
TEST_F(CadreCaisse, lesMessagesDuRefusDeVendre)
{
    try {
        contexte.exigerSessionEtDroit();
        // ADD_FAILURE records the failure without throwing, so the handler below does not swallow
        // it and the second half still runs.
        ADD_FAILURE() << "accepte";
    } catch (const CaisseException &refus) {
        EXPECT_EQ(refus.message(), QStringLiteral("Ouvrez d'abord la session de caisse."));
    }
    session(QStringLiteral("s-1"), QStringLiteral("MAG-1"));
    try {
        contexte.exigerSessionEtDroit();
        ADD_FAILURE() << "accepte";
    } catch (const CaisseException &refus) {
        EXPECT_EQ(refus.message(), QStringLiteral("Vous n'avez pas le droit de vendre."));
    }
}

// Holding one code of the list is enough. The answer flips after a grant and again after a removal
// on the same service object, so rights must not be cached between calls.
TEST_F(CadreCaisse, lesDroitsSeLisentAChaqueAppel)
{
    const QStringList codes = {droits::ventes_annuler, droits::ventes_attente};
    EXPECT_FALSE(service.aUnDroit(codes));
    accorder({droits::ventes_attente});
    EXPECT_TRUE(service.aUnDroit(codes));
    base.supprimerTout(base.droitsLocaux());
    EXPECT_FALSE(service.aUnDroit(codes));
}

TEST_F(CadreCaisse, uneOperationEnFileAttendSonEnvoi)
{
    // ordered_json keeps keys in insertion order, which lets the stored text be compared whole. A
    // sorting JSON type would put "lignes" before "uuid" and break the comparison below.
    const Json payload = {{"uuid", "v-1"}, {"total", 1500.0}, {"lignes", Json::array({1, 2})}};
    const Json annulation = {{"table", "ventes_locales"}, {"uuid", "v-1"}, {"ligne", nullptr}};
    contexte.enfiler(types_operation::vente_creer, payload, annulation, QStringLiteral("op-donne"));
    // The creation time comes from the bench's clock, so moving it by 30 seconds separates the two
    // stamps: 10:00:00 and 10:00:30.
    app.maintenant = app.maintenant.addSecs(30);
    // Leaving out the last two arguments stores no cancellation and takes the operation's uuid
    // from the generator.
    contexte.enfiler(types_operation::session_ouvrir, {{"uuid", "s-1"}});

    const auto ops = operations();
    // The indexed reads below need both rows, hence ASSERT. Their order is the order of queueing.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].opUuid(), QStringLiteral("op-donne"));
    EXPECT_EQ(ops[0].type(), QStringLiteral("vente.creer"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"v-1","total":1500.0,"lignes":[1,2]})"));
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"ventes_locales","uuid":"v-1","ligne":null})"));
    EXPECT_EQ(ops[0].creeLe(), QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0)));
    EXPECT_EQ(ops[0].etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(ops[0].tentatives(), 0);
    EXPECT_EQ(ops[0].resultat(), std::nullopt);
    // A given operation uuid takes none from the generator.
    EXPECT_EQ(ops[1].opUuid(), QStringLiteral("uuid-1"));
    EXPECT_EQ(ops[1].annulation(), std::nullopt);
    EXPECT_EQ(ops[1].creeLe(), QDateTime(QDate(2026, 3, 29), QTime(10, 0, 30)));
}

// Queueing must join the caller's transaction: if enfiler committed separately, an operation would
// remain for a sale that was never saved.
TEST_F(CadreCaisse, uneOperationEnFileSuitLaTransactionDeSonAppelant)
{
    EXPECT_THROW(base.transaction([&] {
        contexte.enfiler(types_operation::vente_creer, Json::object());
        // Thrown after the insertion, so the row exists when the rollback starts. The transaction
        // rethrows, which is why EXPECT_THROW surrounds it.
        throw std::runtime_error("la vente échoue après");
    }),
                 std::runtime_error);
    EXPECT_TRUE(operations().empty());
}

} // namespace
