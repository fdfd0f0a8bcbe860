/*
 * Runs the service's pull against a scripted test server and compares what a run leaves behind:
 * local families, the stored cursor, the journal and the status. A test scripts the answers by
 * `since` position or one after another, calls synchroniser(), then reads the requested paths and
 * the stored keys. The key "curseur" is where a pull begins and follows the pages it writes;
 * "curseur_reprise" sends the next run back to an earlier page. Between two runs checked apart,
 * oublierRequetes() drops the first run's requests.
 */
#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "tests/sync/banc_synchro.h"
#include "socle/base/operation_interrompue_exception.h"

#include "tests/support/impression.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const char *const familleA = "5f0c1d2e-aaaa-4b3c-8d4e-000000000001";
const char *const familleB = "5f0c1d2e-bbbb-4b3c-8d4e-000000000002";

Json famille(const char *uuid, const char *nom)
{
    return {{"table", "familles"}, {"uuid", uuid}, {"data", {{"nom", nom}}}};
}

// The cursor passes through a qint64, so the JSON holds an integer whatever literal a test gives:
// 42.9 is already 42 when the server sends it.
Json page(Json changements, qint64 curseur, bool aSuite)
{
    return {{"changements", std::move(changements)}, {"curseur", curseur}, {"a_suite", aSuite}};
}

class Reception : public testing::Test, public BancSynchro
{
public:
    // With the first load marked as done, a run goes straight to the pull. Otherwise it would ask
    // for /sync/referentiels first, and the paths the tests expect would not match.
    Reception() { chargementFait(); }

    // Waits for the whole run, so later checks see its final state. What the run throws comes out
    // here.
    void synchroniser() { attendre(service().synchroniser()); }

    // From now on the push has the server take every operation.
    void serveurPrendTout()
    {
        // The answer is built from the request, one "ok" result per op_uuid received, so it fits
        // any number of operations.
        serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"), [](const RequeteRecue &requete) {
            const Json corps = requete.json();
            Json resultats = Json::array();
            for (const auto &envoyee : corps.at("operations"))
                resultats.push_back({{"op_uuid", envoyee.at("op_uuid")}, {"statut", "ok"}});
            return ReponseEssai::json(200, {{"resultats", resultats}});
        });
    }

    std::optional<QString> nomFamille(const char *uuid)
    {
        const auto famille = base().famillesLocales().trouver(QString::fromUtf8(uuid));
        if (!famille)
            return std::nullopt;
        return famille->nom();
    }
};

} // namespace

// The pages chain through their cursors: 0 leads to 40, 40 to 41, 41 to 42. The middle one is
// empty but announces more, so an empty list alone must not end the run.
TEST_F(Reception, chaquePageArriveAvecSonCurseurEtLaSuiteRepartDeLa)
{
    pages([](qint64 depuis) {
        switch (depuis) {
        case 0:
            return page({famille(familleA, "Boissons")}, 40, true);
        case 40:
            return page(Json::array(), 41.0, true);
        default:
            return page({famille(familleB, "Epicerie")}, 42.9, false);
        }
    });
    synchroniser();
    EXPECT_EQ(chemins(), QStringList({"/sync/pull?since=0", "/sync/pull?since=40", "/sync/pull?since=41"}));
    const RequeteRecue &premiere = serveur.requetes().front();
    EXPECT_EQ(premiere.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("500"));
    EXPECT_EQ(etat("curseur"), QStringLiteral("42"));
    EXPECT_EQ(nomFamille(familleA), QStringLiteral("Boissons"));
    EXPECT_EQ(nomFamille(familleB), QStringLiteral("Epicerie"));
    EXPECT_TRUE(etat("dernier_sync_reussi"));

    serveur.oublierRequetes();
    pages([](qint64 depuis) { return pageVide(depuis); });
    synchroniser();
    EXPECT_EQ(chemins(), QStringList({"/sync/pull?since=42"}));
}

// An open page's watched query re-reads what the pull wrote once, when the
// pull ends, not after each page.
TEST_F(Reception, lesPagesOuvertesRelisentLaReceptionUneFoisASaFin)
{
    // Starts at -1 because the watch also reports the rows it finds at the start: that call brings
    // the count to 0, the re-read after the pull to 1.
    int relectures = -1;
    size_t familles = 0;
    const auto surveillance = base().surveiller(base().famillesLocales(), {}, [&](const auto &lignes) {
        ++relectures;
        familles = lignes.size();
    });
    std::vector<int> relecturesAChaqueDemande;
    pages([&](qint64 depuis) {
        // Notes the count as a request reaches the server. The second request follows the first
        // page, so a 0 there shows that page caused no re-read.
        relecturesAChaqueDemande.push_back(relectures);
        switch (depuis) {
        case 0:
            return page({famille(familleA, "Boissons")}, 40, true);
        default:
            return page({famille(familleB, "Epicerie")}, 41, false);
        }
    });
    synchroniser();
    EXPECT_EQ(relecturesAChaqueDemande, std::vector<int>({0, 0}));
    EXPECT_EQ(relectures, 1);
    EXPECT_EQ(familles, 2u);
}

// The page is written off the event loop: while it is, the loop turns and
// reads the changes already committed.
TEST_F(Reception, laBoucleTournePendantQuUnePageSEcrit)
{
    // Enough that the page takes several transactions on a busy machine too.
    constexpr int familles = 5000;
    Json changements = Json::array();
    // Each uuid ends in i padded to twelve digits, 42 giving 000000000042, so the rows are
    // distinct and the final count must be 5000.
    for (int i = 0; i < familles; ++i)
        changements.push_back({{"table", "familles"},
                               {"uuid", QStringLiteral("5f0c1d2e-cccc-4b3c-8d4e-%1").arg(i, 12, 10, QLatin1Char('0')).toStdString()},
                               {"data", {{"nom", "Famille " + std::to_string(i)}}}});
    pages([&](qint64) { return page(changements, 1, false); });
    const auto compter = [this] {
        return std::get<qint64>(
            base().requeteSql(QStringLiteral("SELECT count(*) FROM familles_locales")).at(0).valeurs().at(0));
    };
    std::vector<qint64> lues;
    // With interval 0 the timer fires whenever the event loop is free. Declared after lues and
    // compter, which its slot uses by reference, it is destroyed before them.
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] { lues.push_back(compter()); });
    sonde.start(0);
    synchroniser();
    sonde.stop();
    // A count strictly between 0 and 5000 proves both that the loop ran during the writing and
    // that part of the page was already committed. The end values could come from before or after.
    EXPECT_TRUE(std::any_of(lues.begin(), lues.end(), [](qint64 n) { return n > 0 && n < familles; }));
    EXPECT_EQ(compter(), familles);
}

TEST_F(Reception, unePageIllisibleNeLaisseNiSesLignesNiSonCurseur)
{
    struct Cas
    {
        const char *nom;
        Json reponse;
    };
    // In the first two cases the change itself is well formed, so a missing family shows that a
    // bad cursor discards the page's rows too. In the third, nlohmann turns the nested pair into
    // an object.
    const Cas cas[] = {
        {"sans curseur", {{"changements", {famille(familleA, "Boissons")}}, {"a_suite", false}}},
        {"curseur en texte", {{"changements", {famille(familleA, "Boissons")}}, {"curseur", "12"}}},
        {"changements qui ne sont pas une liste", {{"changements", {{"table", "familles"}}}, {"curseur", 12}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one fixture: the cursor is put back to 7 before each run, while the
        // journal keeps growing, hence the look at its last line.
        ecrire("curseur", QStringLiteral("7"));
        repondre(QStringLiteral("/sync/pull"), ReponseEssai::json(200, c.reponse));
        synchroniser();
        EXPECT_EQ(etat("curseur"), QStringLiteral("7"));
        EXPECT_FALSE(nomFamille(familleA));
        ASSERT_FALSE(journal().empty());
        EXPECT_TRUE(
            journal().back().startsWith(QStringLiteral("Synchronisation interrompue : Page du serveur illisible")))
            << journal().back().toStdString();
        EXPECT_FALSE(etat("dernier_sync_reussi"));
        EXPECT_FALSE(service().statut().enCours);
    }
}

// This 409 is told apart by its code. It clears the first-load mark, puts the cursor back to 0 and
// blocks the service until a full load succeeds; the run ends there with one journal line.
TEST_F(Reception, unCurseurInconnuDemandeUnRechargementEtLaRunNestPasReussie)
{
    ecrire("curseur", QStringLiteral("99"));
    repondre(QStringLiteral("/sync/pull"),
             ReponseEssai::json(409, {{"code", "curseur_invalide"}, {"message", "Curseur perime"}}));
    repondre(QStringLiteral("/gestion/instantane"), ReponseEssai::json(200, Json::object()));
    ecrire("gestion.instantane_le", QString());
    synchroniser();

    EXPECT_EQ(chemins(), QStringList({"/sync/pull?since=99"}));
    EXPECT_EQ(etat("premier_chargement_ok"), QStringLiteral("0"));
    EXPECT_EQ(etat("curseur"), QStringLiteral("0"));
    EXPECT_FALSE(etat("curseur_reprise"));
    EXPECT_EQ(journal(), std::vector<QString>({"Curseur inconnu du serveur : rechargement complet nécessaire."}));
    EXPECT_FALSE(etat("dernier_sync_reussi"));
    EXPECT_FALSE(service().statut().enCours);
    EXPECT_TRUE(service().statut().bloque);

    // The next run loads the company again from the start, and succeeds.
    pages([](qint64) { return pageVide(120); });
    serveur.oublierRequetes();
    synchroniser();
    EXPECT_EQ(chemins(), QStringList({"/sync/referentiels", "/sync/pull?since=0"}));
    EXPECT_EQ(journal().size(), 1u);
    EXPECT_EQ(etat("premier_chargement_ok"), QStringLiteral("1"));
    EXPECT_EQ(etat("curseur"), QStringLiteral("120"));
    EXPECT_TRUE(etat("dernier_sync_reussi"));
    EXPECT_FALSE(service().statut().bloque);
}

TEST_F(Reception, unAutre409EstUneErreurServeur)
{
    struct Cas
    {
        const char *nom;
        Json corps;
    };
    // The status is the same as for an unknown cursor, so the code decides. Another code, or none,
    // must leave the first-load mark at 1.
    const Cas cas[] = {
        {"autre code", {{"code", "conflit"}, {"message", "Conflit de version"}}},
        {"sans code", {{"message", "Conflit de version"}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        repondre(QStringLiteral("/sync/pull"), ReponseEssai::json(409, c.corps));
        synchroniser();
        EXPECT_EQ(journal().back(), QStringLiteral("Erreur serveur 409 : Conflit de version"));
        EXPECT_EQ(etat("premier_chargement_ok"), QStringLiteral("1"));
        EXPECT_FALSE(etat("dernier_sync_reussi"));
    }
}

TEST_F(Reception, unServeurQuiAnnonceUneSuiteSansAvancerNeFaitPasTournerLaReceptionSansFin)
{
    // Sends back the cursor it was given, 5 for since=5, with a_suite true. Following it would
    // request the same page for ever; the run must write the page, log the stop and end.
    pages([](qint64 depuis) { return page({famille(familleA, "Boissons")}, depuis, true); });
    ecrire("curseur", QStringLiteral("5"));
    synchroniser();
    EXPECT_EQ(chemins(), QStringList({"/sync/pull?since=5"}));
    EXPECT_EQ(nomFamille(familleA), QStringLiteral("Boissons"));
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_TRUE(journal().front().startsWith(QStringLiteral("Réception arrêtée")));
    EXPECT_FALSE(service().statut().enCours);
}

// A change held back behind a pending operation arrives once that operation is gone.
TEST_F(Reception, lesChangementsSautesSontRedemandesQuandPlusRienNattend)
{
    // Counts the requests for since=0. The second run asks for that page again, and inserting
    // another pending operation then would hold the change back once more.
    int premieresPages = 0;
    pages([&](qint64 depuis) {
        if (depuis == 0) {
            // The user changes that row while the run waits for the server.
            if (++premieresPages == 1)
                operationEnAttente(QString::fromUtf8(familleA));
            return page({famille(familleA, "Boissons du serveur")}, 10, true);
        }
        if (depuis == 10)
            return page({famille(familleB, "Epicerie")}, 20, false);
        return pageVide(depuis);
    });
    synchroniser();
    EXPECT_EQ(chemins(), QStringList({"/sync/pull?since=0", "/sync/pull?since=10"}));
    EXPECT_FALSE(nomFamille(familleA));
    EXPECT_EQ(nomFamille(familleB), QStringLiteral("Epicerie"));
    EXPECT_EQ(etat("curseur"), QStringLiteral("20"));
    // Holds the `since` of the page whose change was held back, while the cursor has gone on to
    // 20. Without it the next run would start at 20 and miss that change.
    EXPECT_EQ(etat("curseur_reprise"), QStringLiteral("0"));

    // The next run's push has the server take the operation: its row's
    // changes are asked for again.
    serveurPrendTout();
    serveur.oublierRequetes();
    synchroniser();
    // The push comes first, so the operation is settled when the pull restarts at 0 and the held
    // change can be written. The restart key then goes away.
    EXPECT_EQ(chemins(), QStringList({"/sync/push", "/sync/pull?since=0", "/sync/pull?since=10"}));
    EXPECT_EQ(base().selectionner(base().outboxOps()).at(0).etat(), QStringLiteral("confirme"));
    EXPECT_EQ(nomFamille(familleA), QStringLiteral("Boissons du serveur"));
    EXPECT_EQ(etat("curseur"), QStringLiteral("20"));
    EXPECT_FALSE(etat("curseur_reprise"));
}

// Two pages hold changes back: the pull must go back to the first of them,
// or the first page's change is never applied.
TEST_F(Reception, deuxPagesRetenuesFontReprendreALaPremiere)
{
    int premieresPages = 0;
    pages([&](qint64 depuis) {
        if (depuis == 0) {
            // The user changes both rows while the run waits for the server.
            if (++premieresPages == 1) {
                operationEnAttente(QString::fromUtf8(familleA));
                operationEnAttente(QString::fromUtf8(familleB));
            }
            return page({famille(familleA, "Boissons du serveur")}, 10, true);
        }
        if (depuis == 10)
            return page({famille(familleB, "Epicerie du serveur")}, 20, false);
        return pageVide(depuis);
    });
    synchroniser();
    EXPECT_EQ(etat("curseur"), QStringLiteral("20"));
    // The page from 10 held a change back too, but a later page must not overwrite the earlier
    // restart position.
    EXPECT_EQ(etat("curseur_reprise"), QStringLiteral("0"));

    serveurPrendTout();
    serveur.oublierRequetes();
    synchroniser();
    EXPECT_EQ(chemins(), QStringList({"/sync/push", "/sync/pull?since=0", "/sync/pull?since=10"}));
    EXPECT_EQ(nomFamille(familleA), QStringLiteral("Boissons du serveur"));
    EXPECT_EQ(nomFamille(familleB), QStringLiteral("Epicerie du serveur"));
    EXPECT_FALSE(etat("curseur_reprise"));
}

TEST_F(Reception, unServiceDetruitPendantLAttenteNEcritPlusRien)
{
    // The service goes away while the run waits for this very answer. The page is valid, so it is
    // the interruption that keeps its row and cursor 30 out.
    pages([this](qint64) {
        detruireService();
        return page({famille(familleA, "Boissons")}, 30, false);
    });
    EXPECT_THROW(synchroniser(), OperationInterrompueException);
    EXPECT_FALSE(etat("curseur"));
    EXPECT_FALSE(nomFamille(familleA));
    EXPECT_FALSE(etat("dernier_sync_reussi"));
}

// Positions past 2^53 have no exact double: each is read as the integer it is.
TEST(ReceptionPositions, unCurseurEntierEstLuExactementEtCeQuiDepasse64BitsEstRefuse)
{
    // Writes the body as text, so the cursor reaches the parser digit for digit, even values that
    // no qint64 holds.
    const auto corps = [](const char *uuid, const char *curseur, bool aSuite) {
        return QByteArray("{\"changements\":[") + QByteArray::fromStdString(famille(uuid, "Boissons").dump())
            + "],\"curseur\":" + curseur + ",\"a_suite\":" + (aSuite ? "true" : "false") + '}';
    };
    struct Cas
    {
        const char *nom;
        const char *avant;
        std::vector<QByteArray> pages;
        QStringList chemins;
        QString apres;
        bool appliquee;
    };
    // Read as doubles, 9007199254740993 would round to 9007199254740992 and 9007199254740995 to
    // 9007199254740996, spoiling the second request and the stored cursor. 2^63 - 1 is the largest
    // qint64; anything above must be refused, not wrapped or clamped, and leave cursor and rows
    // alone.
    const Cas cas[] = {
        {"2^53 + 1 puis 2^53 + 3", "9007199254740992",
         {corps(familleA, "9007199254740993", true), corps(familleB, "9007199254740995", false)},
         {"/sync/pull?since=9007199254740992", "/sync/pull?since=9007199254740993"}, "9007199254740995", true},
        {"2^63 - 1, le plus grand", "9007199254740992", {corps(familleA, "9223372036854775807", false)},
         {"/sync/pull?since=9007199254740992"}, "9223372036854775807", true},
        {"2^63 : refusé", "9007199254740992", {corps(familleA, "9223372036854775808", false)},
         {"/sync/pull?since=9007199254740992"}, "9007199254740992", false},
        {"2^64 : refusé", "9007199254740992", {corps(familleA, "18446744073709551616", false)},
         {"/sync/pull?since=9007199254740992"}, "9007199254740992", false},
        {"2^64 en réel : refusé", "7", {corps(familleA, "1.8446744073709552e19", false)}, {"/sync/pull?since=7"}, "7",
         false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSynchro banc;
        banc.chargementFait();
        banc.ecrire("curseur", QString::fromLatin1(c.avant));
        // Answers given for one path are served in turn, one per pull of the case.
        for (const QByteArray &page : c.pages)
            banc.repondre(QStringLiteral("/sync/pull"),
                          {.corps = page, .entetes = {{"Content-Type", "application/json"}}});
        attendre(banc.service().synchroniser());

        EXPECT_EQ(banc.chemins(), c.chemins);
        EXPECT_EQ(banc.etat("curseur"), c.apres);
        const auto familles = banc.base().selectionner(banc.base().famillesLocales());
        EXPECT_EQ(familles.size(), c.appliquee ? c.pages.size() : 0u);
        EXPECT_EQ(banc.etat("dernier_sync_reussi").has_value(), c.appliquee);
        if (!c.appliquee) {
            ASSERT_FALSE(banc.journal().empty());
            EXPECT_TRUE(banc.journal().back().contains(QStringLiteral("\"curseur\" ne tient pas sur 64 bits")))
                << banc.journal().back().toStdString();
        }
    }
}

TEST(ReceptionParametres, lesParametresPartentDansLOrdreQueLeServeurLit)
{
    BancSynchro banc;
    banc.chargementFait();
    // A table listed here makes the run ask for its history after the pull, which adds a second
    // route to the check.
    banc.ecrire("tables_pull", QStringLiteral("[\"ventes\"]"));
    banc.pages([](qint64 depuis) { return pageVide(depuis); });
    attendre(banc.service().synchroniser());

    QStringList queries;
    // Compares the query as text, because looking parameters up by name would hide the order they
    // were sent in.
    for (const RequeteRecue &requete : banc.serveur.requetes())
        queries.append(requete.chemin + QLatin1Char('?') + requete.query.query(QUrl::FullyEncoded));
    EXPECT_EQ(queries, QStringList({"/api/v1/sync/pull?since=0&limit=500",
                                    "/api/v1/sync/historique?table=ventes&apres=0&limit=500"}));
}
