/*
 * Tests a local sync server through an ApiV1 client: pushed operations, paged pulls of the change
 * journal, paged history and refused authorisation. A test sets rules or incidents on the
 * fixture's server, sends requests, then compares the answer the client got with what the server
 * recorded. GoogleTest builds a new fixture for each TEST_F, so op_uuids such as "a" can be reused
 * from one test to the next. The last test needs no server: it applies generated catalogue changes
 * to a temporary database and counts the rows.
 */
#include "core/api_v1.h"
#include "tests/support/app_temporaire.h"
#include "sync/appliquer_changements.h"
#include "tests/support/attendre.h"
#include "tests/serveur/changements_catalogue.h"
#include "tests/serveur/serveur_synchro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

using testing::ElementsAre;

namespace {

// Two calls with the same arguments give equal JSON, since the date is fixed and the payload's
// uuid comes from op_uuid: "c" gives "p-c". A test can therefore rebuild an operation to compare
// it with what the server kept.
Json operation(const char *opUuid, const char *type = "produit.creer")
{
    return {{"op_uuid", opUuid},
            {"type", type},
            {"payload", {{"uuid", std::string("p-") + opUuid}}},
            {"cree_le", "2026-03-29T08:00:00.000Z"}};
}

// The statut of each result, by op_uuid.
std::map<std::string, std::string> statuts(const Json &reponse)
{
    // An op_uuid answered twice in one reply keeps its last statut, because the later result
    // overwrites the earlier one.
    std::map<std::string, std::string> parOperation;
    for (const auto &resultat : reponse.at("resultats"))
        parOperation[resultat.at("op_uuid").get<std::string>()] = resultat.at("statut").get<std::string>();
    return parOperation;
}

// Keeps the order in which the server lists the operations, so that ElementsAre checks the order
// of application as well as the content.
std::vector<std::string> opUuidsAppliques(const ServeurSynchro &serveur)
{
    std::vector<std::string> uuids;
    for (const auto &operation : serveur.operationsAppliquees())
        uuids.push_back(operation.opUuid.toStdString());
    return uuids;
}

class ServeurSynchroTest : public testing::Test
{
protected:
    // Waits for the reply and returns its body. A refusal or a broken connection leaves here as an
    // ApiException, which statutDEchec turns into a number.
    Json pousser(Json operations)
    {
        return attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"),
                                    Json{{"operations", std::move(operations)}}));
    }

    // The HTTP status of the failure, 0 for a connection that broke.
    int statutDEchec(Json operations)
    {
        try {
            pousser(std::move(operations));
        } catch (const ApiException &erreur) {
            return erreur.reseau() ? 0 : erreur.statut();
        }
        // ADD_FAILURE records the failure without leaving the function, so a value must still be
        // returned; -1 matches no status a caller expects.
        ADD_FAILURE() << "le lot a ete accepte";
        return -1;
    }

    // depuis is the position of the last change already held, not of the first one wanted:
    // tirer(1200, 2) answers with changes 1201 and 1202, which are journal.at(1200) and
    // journal.at(1201).
    Json tirer(qint64 depuis, int limite)
    {
        return attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
                                    Query{{QStringLiteral("since"), QString::number(depuis)},
                                          {QStringLiteral("limit"), QString::number(limite)}}));
    }

    // Must stay declared before api: members are built in declaration order, and api needs the
    // server's address. Destruction runs the other way, so the client goes before the server it
    // talks to.
    ServeurSynchro serveur;
    ApiV1 api{serveur.adresse(), {.delaiMax = std::chrono::seconds(5)}};
};

TEST_F(ServeurSynchroTest, uneOperationRenvoyeeEstDejaRecueEtNAEteAppliqueeQuUneFois)
{
    EXPECT_EQ(statuts(pousser({operation("a"), operation("b")})),
              (std::map<std::string, std::string>{{"a", "ok"}, {"b", "ok"}}));
    // "c" is twice in the same batch: its first copy is applied and its second finds it known.
    // statuts keeps the second answer, hence "deja_recue" for an operation that this very push
    // applied.
    EXPECT_EQ(statuts(pousser({operation("a"), operation("c"), operation("c")})),
              (std::map<std::string, std::string>{{"a", "deja_recue"}, {"c", "deja_recue"}}));

    EXPECT_THAT(opUuidsAppliques(serveur), ElementsAre("a", "b", "c"));
    EXPECT_EQ(serveur.applications(QStringLiteral("a")), 1);
    // Receptions count arrivals, applications count effects: "a" arrived in both pushes but was
    // applied by the first alone.
    EXPECT_EQ(serveur.operation(QStringLiteral("a"))->receptions, 2);
    EXPECT_EQ(serveur.operation(QStringLiteral("c"))->payload, operation("c").at("payload"));
    EXPECT_EQ(serveur.applications(QStringLiteral("jamais-vue")), 0);
}

// The client sends a batch once: a drop is a failure it sees, and only its
// next push sends the batch again.
TEST_F(ServeurSynchroTest, uneConnexionCoupeeAvantOuApresLApplicationSeRattrapeAuRenvoi)
{
    struct Cas
    {
        const char *nom;
        // Holds a pointer to a member function; calling it with (serveur, 1) runs that member on
        // serveur with 1 as its argument.
        std::function<void(ServeurSynchro &, int)> couper;
        // Applications once the client saw the failure.
        int appliqueeApresEchec;
        const char *statutFinal;
    };
    const Cas cas[] = {
        {"coupee avant", &ServeurSynchro::couperAvantApplication, 0, "ok"},
        {"coupee apres", &ServeurSynchro::couperApresApplication, 1, "deja_recue"},
    };
    int rang = 0;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Both cases share one server, so each takes its own op_uuid ("op-1", then "op-2"). With a
        // shared one, the second case would start from an operation already received.
        const std::string opUuid = "op-" + std::to_string(++rang);
        // The 1 limits the drop to the next batch; the resend further down has to get through.
        c.couper(serveur, 1);
        // Clears the record of earlier requests, so that the count of 1 below covers the failed
        // push alone and shows that the client did not retry by itself.
        serveur.essai().oublierRequetes();
        EXPECT_EQ(statutDEchec({operation(opUuid.c_str())}), 0);
        EXPECT_EQ(serveur.essai().requetes().size(), 1u);
        EXPECT_EQ(serveur.applications(QString::fromStdString(opUuid)), c.appliqueeApresEchec);
        // When the drop came after the application, the server had done the work and the client
        // could not know it. The resend then gets "deja_recue" and the total stays at 1; when the
        // drop came before, this resend is what applies the operation.
        EXPECT_EQ(statuts(pousser({operation(opUuid.c_str())})).at(opUuid), c.statutFinal);
        EXPECT_EQ(serveur.applications(QString::fromStdString(opUuid)), 1);
    }
}

TEST_F(ServeurSynchroTest, lesReglesEtLesIncidentsDesLotsSAppliquentDansLOrdre)
{
    // All the rules are set before the first push, and the pushes meet them from the widest to the
    // narrowest: two batches answered 503, one batch refused with 422 for what it contains, then a
    // batch where each operation gets its own result.
    serveur.refuserType(QStringLiteral("vente.creer"), QStringLiteral("stock_insuffisant"), QStringLiteral("Stock"));
    serveur.refuserOperation(QStringLiteral("muette"));
    serveur.differerOperation(QStringLiteral("plus-tard"), QStringLiteral("Occupe."));
    serveur.refuserLotsAvec(QStringLiteral("poison"), 422);
    serveur.repondreAuxLots(503, 2);

    EXPECT_EQ(statutDEchec({operation("simple")}), 503);
    EXPECT_EQ(statutDEchec({operation("simple")}), 503);
    // The 422 takes the whole batch down: "simple" was in it, yet the next push answers "ok" for
    // it and not "deja_recue".
    EXPECT_EQ(statutDEchec({operation("simple"), operation("poison")}), 422);
    const Json reponse = pousser({operation("vente", "vente.creer"), operation("muette"), operation("plus-tard"),
                                  operation("simple")});
    // Results follow the order of the pushed operations. "muette" was refused without code or
    // message, and those keys are expected to be absent, not null or empty.
    EXPECT_EQ(reponse.at("resultats"),
              (Json{{{"op_uuid", "vente"}, {"statut", "rejetee"}, {"code", "stock_insuffisant"}, {"message", "Stock"}},
                    {{"op_uuid", "muette"}, {"statut", "rejetee"}},
                    {{"op_uuid", "plus-tard"}, {"statut", "differee"}, {"message", "Occupe."}},
                    {{"op_uuid", "simple"}, {"statut", "ok"}}}));

    // Lifting the rules separates the two outcomes: "plus-tard" was put off and is now applied,
    // while "vente" was refused and answers "deja_recue" without being applied.
    serveur.leverRegles();
    // A refused operation stays known: only a new op_uuid gets it applied.
    EXPECT_EQ(statuts(pousser({operation("vente", "vente.creer"), operation("plus-tard"), operation("poison")})),
              (std::map<std::string, std::string>{{"vente", "deja_recue"}, {"plus-tard", "ok"}, {"poison", "ok"}}));
    EXPECT_THAT(opUuidsAppliques(serveur), ElementsAre("simple", "plus-tard", "poison"));
    EXPECT_TRUE(serveur.operation(QStringLiteral("vente"))->refusee);
}

TEST_F(ServeurSynchroTest, unLotIllisibleEstRefuseSansRienAppliquer)
{
    // One operation without a type is enough to refuse the batch. "a" is valid and comes first, so
    // the empty list below shows that nothing is applied before the whole batch has been read.
    Json sansType = operation("x");
    sansType.erase("type");
    EXPECT_EQ(statutDEchec({operation("a"), sansType}), 422);
    EXPECT_TRUE(serveur.operationsAppliquees().empty());
}

TEST_F(ServeurSynchroTest, lePullPagineLeJournalSelonLaLimiteJusquALaFin)
{
    const Json journal = changementsCatalogue(1203, 5);
    serveur.ajouterChangements(journal);

    Json recus = Json::array();
    using Page = std::pair<qint64, bool>;
    std::vector<Page> pages;
    qint64 curseur = 0;
    // Follows the server's own cursor and stops on a_suite, as a client would. 1203 changes at 500
    // a page make pages of 500, 500 and 203, with cursors 500, 1000 and 1203.
    for (bool suite = true; suite;) {
        const Json page = tirer(curseur, 500);
        for (const auto &changement : page.at("changements"))
            recus.push_back(changement);
        curseur = page.at("curseur").get<qint64>();
        suite = page.at("a_suite").get<bool>();
        pages.emplace_back(curseur, suite);
    }
    EXPECT_THAT(pages, ElementsAre(Page{500, true}, Page{1000, true}, Page{1203, false}));
    EXPECT_EQ(recus, journal);

    // At the end of the journal the page is empty and the cursor stays where it was, so a client
    // can ask again from the same place.
    EXPECT_EQ(tirer(1203, 500), (Json{{"changements", Json::array()}, {"curseur", 1203}, {"a_suite", false}}));
    // The two changes served stop at 1202 of 1203, so a_suite is still true.
    const Json petite = tirer(1200, 2);
    EXPECT_EQ(petite.at("changements"), (Json{journal.at(1200), journal.at(1201)}));
    EXPECT_EQ(petite.at("a_suite"), true);
}

TEST_F(ServeurSynchroTest, unCurseurInconnuOuInvalideRecoitLe409CurseurInvalide)
{
    serveur.ajouterChangements(changementsCatalogue(10, 1));
    serveur.invaliderCurseur();
    struct Cas
    {
        const char *nom;
        // A string and not a number, since "abc" has to reach the server; this is also why the
        // loop calls the API directly instead of going through tirer.
        QString depuis;
    };
    // The journal holds 10 changes, so 11 is the first position past its end. Position 4 lies
    // inside it and is refused because of invaliderCurseur.
    const Cas cas[] = {
        {"position connue mais invalidee", QStringLiteral("4")},
        {"au-dela du journal", QStringLiteral("11")},
        {"negative", QStringLiteral("-1")},
        {"pas un nombre", QStringLiteral("abc")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
                                 Query{{QStringLiteral("since"), c.depuis}, {QStringLiteral("limit"), "500"}}));
            ADD_FAILURE() << "page servie";
        } catch (const ApiException &erreur) {
            EXPECT_EQ(erreur.statut(), 409);
            EXPECT_EQ(erreur.codeErreur(), QStringLiteral("curseur_invalide"));
        }
    }
    // Position 4 is served this time: the invalidation no longer holds, and the page runs to the
    // journal's last change.
    EXPECT_EQ(tirer(4, 500).at("curseur"), 10);
}

TEST_F(ServeurSynchroTest, lHistoriquePagineChaqueTableEtRefuseCelleQuIlNaPas)
{
    serveur.definirHistorique(QStringLiteral("ventes"), Json{{{"uuid", "v1"}, {"data", {{"numero", 1}}}},
                                                             {{"uuid", "v2"}, {"data", {{"numero", 2}}}},
                                                             {{"uuid", "v3"}, {"data", {{"numero", 3}}}}});
    serveur.refuserHistorique(QStringLiteral("coffres_forts"), 403);
    // With the limit fixed at 2, the three lines of "ventes" take two pages. apres counts the
    // lines already read: 0 gives v1 and v2 and returns 2, then 2 gives v3 and returns 3.
    auto historique = [this](const char *table, const char *apres) {
        return attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/historique"), std::nullopt,
                                    Query{{QStringLiteral("table"), QString::fromLatin1(table)},
                                          {QStringLiteral("apres"), QString::fromLatin1(apres)},
                                          {QStringLiteral("limit"), QStringLiteral("2")}}));
    };
    const Json premiere = historique("ventes", "0");
    EXPECT_EQ(premiere.at("lignes").size(), 2u);
    EXPECT_EQ(premiere.at("apres"), 2);
    EXPECT_EQ(premiere.at("a_suite"), true);
    const Json derniere = historique("ventes", "2");
    EXPECT_EQ(derniere.at("lignes"), (Json{{{"uuid", "v3"}, {"data", {{"numero", 3}}}}}));
    EXPECT_EQ(derniere.at("apres"), 3);
    EXPECT_EQ(derniere.at("a_suite"), false);

    // Two different refusals: a table the test closed with its own status, and a table that was
    // given no history, which gets 404.
    for (const auto &[table, statut] : {std::pair{"coffres_forts", 403}, std::pair{"guichets", 404}}) {
        SCOPED_TRACE(table);
        try {
            historique(table, "0");
            ADD_FAILURE() << "historique servi";
        } catch (const ApiException &erreur) {
            EXPECT_EQ(erreur.statut(), statut);
        }
    }
}

TEST_F(ServeurSynchroTest, uneRequeteQueLAutorisationRefuseRecoit401)
{
    // The fixture builds api with an address and a delay but no token, so its requests are
    // expected to lack this header.
    serveur.exigerAutorisation([](const RequeteRecue &requete) { return requete.aEntete("Authorization"); });
    for (const QString &chemin : {QStringLiteral("/sync/referentiels"), QStringLiteral("/gestion/instantane"),
                                 QStringLiteral("/sync/pull")}) {
        SCOPED_TRACE(chemin.toStdString());
        try {
            attendre(api.appeler(QStringLiteral("GET"), chemin));
            ADD_FAILURE() << "requete servie";
        } catch (const ApiException &erreur) {
            EXPECT_TRUE(erreur.jetonRefuse());
        }
    }
    EXPECT_EQ(statutDEchec({operation("a")}), 401);
    // The refusal comes before the batch is recorded: the server does not know the operation at
    // all, which differs from knowing it as refused.
    EXPECT_FALSE(serveur.operation(QStringLiteral("a")).has_value());
}

TEST(ChangementsCatalogue, lesChangementsGeneresSontTousEcritsEtUnParLigne)
{
    const Json changements = changementsCatalogue(2001, 42);
    ASSERT_EQ(changements.size(), 2001u);
    // The same size and seed must give the same changes, so that a failure can be replayed;
    // another seed must give other uuids, as checked below.
    EXPECT_EQ(changementsCatalogue(2001, 42), changements);

    std::map<std::string, std::size_t> parTable;
    std::set<std::string> uuids;
    std::set<std::string> codesBarres;
    for (const auto &changement : changements) {
        ++parTable[changement.at("table").get<std::string>()];
        uuids.insert(changement.at("uuid").get<std::string>());
        if (changement.at("table") == "produits")
            codesBarres.insert(changement.at("data").at("codebarre").get<std::string>());
    }
    // Distinct uuids and bar codes matter for the counts at the end, which expect one row for each
    // change.
    EXPECT_EQ(uuids.size(), changements.size());
    EXPECT_EQ(codesBarres.size(), parTable["produits"]);
    EXPECT_NE(changementsCatalogue(10, 43).at(3).at("uuid"), changements.at(3).at("uuid"));

    AppTemporaire app;
    AppDatabase &base = app.base();
    const ResultatChangements resultat =
        base.transaction([&] { return appliquerChangements(base, changements); });
    EXPECT_EQ(resultat.appliques, 2001);
    EXPECT_EQ(resultat.illisibles, 0);
    // Compares whole maps, so a change for a table outside these five fails the test too, as does
    // a table whose row count differs from the number of changes generated for it.
    EXPECT_EQ(parTable, (std::map<std::string, std::size_t>{
                            {"clients", base.selectionner(base.clientsLocaux(), {}).size()},
                            {"familles", base.selectionner(base.famillesLocales(), {}).size()},
                            {"magasins", base.selectionner(base.magasinsLocaux(), {}).size()},
                            {"produits", base.selectionner(base.produitsLocaux(), {}).size()},
                            {"stock_magasins", base.selectionner(base.stocksMagasinsLocaux(), {}).size()},
                        }));
    EXPECT_GT(parTable["clients"], 0u);
}

} // namespace
