/*
 * Exercises the client that reads lists and items from the server and sends decisions on them,
 * with and without a network. A read that succeeds is kept in the database and served again,
 * marked as offline, when the network is missing. A known decision that cannot leave, or that
 * finds others waiting, goes to the outbox; another POST is sent directly, once. When the answer
 * to a known decision is lost, the item is read again to choose between done, queued and unknown.
 * The tests tell these paths apart by the outbox, the stored copy and the requests the server
 * recorded.
 */
#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "tests/support/attendre_que.h"
#include "session/client_avance_session.h"
#include "sync/resultat_inconnu_exception.h"
#include "sync/sync_service.h"
#include "tests/serveur/budgets_essai.h"
#include "tests/serveur/regularisations_essai.h"
#include "tests/serveur/transferts_essai.h"

#include <QTcpServer>

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

const QString liste = QStringLiteral("/regularisations-cloture");
const Query demandees{{QStringLiteral("statut"), QStringLiteral("demandee")}};
// The key joins a prefix, the path and the query, so another filter on the same path has a copy of
// its own. It is written out in full, so a change of format breaks the tests that read or seed the
// copy.
const QString cleListe = QStringLiteral("cache.avance./regularisations-cloture?statut=demandee");
const QString decision = QStringLiteral("/regularisations-cloture/r-1/decision");

// Two items, so that a decision on r-1 can be seen to leave r-2 in the list.
const Json reponseListe = {{"regularisations", {{{"uuid", "r-1"}, {"motif", "Recompte"}},
                                                {{"uuid", "r-2"}, {"motif", "Billet"}}}}};

// Kept apart from the GoogleTest fixture so that a plain TEST can create as many benches as it has
// cases.
struct BancAvance
{
    BancAvance()
    {
        banc.pret();
        // A run the queue starts finds no network either.
        fixer("POST", QStringLiteral("/sync/push"), {.couper = true});
    }

    ClientAvance client()
    {
        // Each call gives a new client, but the counter belongs to the bench, so operation ids go
        // on as op-1, op-2 across clients. What one client leaves for the next has to live outside
        // the client object.
        return clientAvance(
            banc.controleur(), [this] { return banc.maintenant; },
            [this] { return QStringLiteral("op-%1").arg(++uuids); });
    }
    // Requires an open company database: the controller's pointer is null after a device reset.
    AppDatabase &db() { return *banc.controleur().db(); }
    std::vector<OutboxOp> operations()
    {
        // Oldest first, so file[0] is the decision taken first.
        return db().selectionner(db().outboxOps(), {.ordre = {db().outboxOps().id().croissant()}});
    }
    // From now on every request to the path gets that answer.
    void fixer(const QByteArray &methode, const QString &chemin, const ReponseEssai &reponse)
    {
        banc.serveur.repondreSelon(methode, QStringLiteral("/api/v1") + chemin,
                                   [reponse](const RequeteRecue &) { return reponse; });
    }
    // No request reaches the server: nothing can have been done there.
    void horsLigne() { banc.serveur.couperReseau(); }

    BancSession banc;
    int uuids = 0;
};

struct ClientAvanceTest : testing::Test, BancAvance
{
};

} // namespace

TEST_F(ClientAvanceTest, laReponseLueEstGardeePuisRendueMarqueeHorsLigneSansReseau)
{
    banc.repondre("GET", liste, ReponseEssai::json(200, reponseListe));
    EXPECT_EQ(attendre(client().lire(liste, demandees)), reponseListe);
    ASSERT_EQ(banc.requetesVers(liste).size(), 1u);
    EXPECT_EQ(banc.requetesVers(liste)[0].query.queryItemValue(QStringLiteral("statut")), QStringLiteral("demandee"));
    // The bench's clock stands still here, so the date stored with the copy is known exactly.
    const QString le = banc.maintenant.toString(Qt::ISODateWithMs);
    EXPECT_EQ(Json::parse(db().lireEtat(cleListe)->toStdString()),
              Json({{"le", le.toStdString()}, {"donnees", reponseListe}}));

    horsLigne();
    // The marks are added on the way out: the stored copy holds the plain answer, and _cache_le
    // repeats the le stored beside it.
    Json attendue = reponseListe;
    attendue["_hors_ligne"] = true;
    attendue["_cache_le"] = le.toStdString();
    EXPECT_EQ(attendre(client().lire(liste, demandees)), attendue);
}

TEST_F(ClientAvanceTest, uneLectureSansCopieOuRefuseeParLeServeurRendSonErreur)
{
    struct Cas
    {
        const char *nom;
        bool copie;
        ReponseEssai reponse;
        int statut;
        // True when the error must be a missing network; the status is then not compared, as no
        // server answered.
        bool reseau;
    };
    const Cas cas[] = {
        {"reseau absent sans copie", false, {.couper = true}, 0, true},
        // The server answered: its refusal is what the screen must show.
        {"droit refuse malgre la copie", true, ReponseEssai::json(403, {{"message", "Acces refuse."}}), 403, false},
        {"erreur du serveur malgre la copie", true, ReponseEssai::json(500, {{"message", "Panne."}}), 500, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database. A copy left by another case would turn the read without a
        // copy into a success.
        db().effacerEtats(cleListe);
        // The le of "x" is not a date, which does not matter here because this copy must not be
        // served.
        if (c.copie)
            db().ecrireEtat(cleListe, QString::fromStdString(Json({{"le", "x"}, {"donnees", reponseListe}}).dump()));
        fixer("GET", liste, c.reponse);
        try {
            attendre(client().lire(liste, demandees));
            // Reached only if the read gave a result, for instance by serving the copy in place of
            // the server's refusal.
            ADD_FAILURE() << "lecture reussie";
        } catch (const ApiException &erreur) {
            EXPECT_EQ(erreur.reseau(), c.reseau);
            if (!c.reseau) {
                EXPECT_EQ(erreur.statut(), c.statut);
            }
        }
    }
}

TEST_F(ClientAvanceTest, uneDecisionSansReseauVaEnFileSortDeLaListeGardeEtLanceUneSynchronisation)
{
    // Seeds the copy directly, so the list holds r-1 and r-2 before the decision without a first
    // read.
    db().ecrireEtat(cleListe, QString::fromStdString(Json({{"le", "x"}, {"donnees", reponseListe}}).dump()));
    horsLigne();
    const Json reponse = attendre(client().envoyer(decision, Json{{"decision", "refuser"}, {"motif", "Faux"}}));
    // en_attente tells the caller that the decision is queued and not yet taken by the server.
    EXPECT_EQ(reponse, Json({{"ok", true}, {"en_attente", true}}));

    const auto file = operations();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].type(), QStringLiteral("regularisation.decision"));
    // The uuid comes from the path, r-1 in "/regularisations-cloture/r-1/decision", and the body's
    // fields follow it. ordered_json compares members in order, so uuid has to come first.
    EXPECT_EQ(Json::parse(file[0].payload().toStdString()),
              Json({{"uuid", "r-1"}, {"decision", "refuser"}, {"motif", "Faux"}}));
    // Only the decided item leaves the stored list; r-2 stays untouched.
    EXPECT_EQ(Json::parse(db().lireEtat(cleListe)->toStdString()).at("donnees").at("regularisations"),
              Json::array({{{"uuid", "r-2"}, {"motif", "Billet"}}}));
    // The run it starts finds no network either.
    EXPECT_TRUE(BancSession::attendreQue([&] {
        // Both conditions are needed: the offline state shows that a run took place, and the
        // second that it has ended and no longer works behind the test.
        const SyncService *service = banc.controleur().synchro()->service();
        return service->statut().reseau == EtatReseau::horsLigne && !service->enExecution();
    }));
}

TEST_F(ClientAvanceTest, uneDecisionDerriereUneAutreEnAttenteNeVaPasAuServeur)
{
    horsLigne();
    attendre(client().envoyer(decision, Json{{"decision", "approuver"}}));
    banc.repondre("POST", QStringLiteral("/regularisations-cloture/r-2/decision"),
                  ReponseEssai::json(200, {{"ok", true}}));
    // Forgets the first decision's traffic, so the check below concerns the second one alone.
    banc.serveur.oublierRequetes();

    const Json reponse = attendre(client().envoyer(QStringLiteral("/regularisations-cloture/r-2/decision"),
                                                   Json{{"decision", "approuver"}}));
    EXPECT_EQ(reponse.at("en_attente"), true);
    EXPECT_TRUE(banc.requetesVers(QStringLiteral("/regularisations-cloture/r-2/decision")).empty());
    const auto file = operations();
    ASSERT_EQ(file.size(), 2u);
    // The second decision stands behind the first, in the order they were taken.
    EXPECT_EQ(Json::parse(file[1].payload().toStdString()).at("uuid"), "r-2");
}

TEST_F(ClientAvanceTest, enLigneLaReponseOuLeRefusDuServeurRevientEtRienNEstMisEnFile)
{
    struct Cas
    {
        const char *nom;
        QString chemin;
        ReponseEssai reponse;
        // With no status here and reseau false, the case expects the server's answer to come back.
        std::optional<int> statutErreur;
        bool reseau = false;
    };
    const Cas cas[] = {
        {"decision acceptee", decision, ReponseEssai::json(200, {{"ok", true}, {"statut", "approuvee"}}), {}},
        {"decision refusee", decision, ReponseEssai::json(409, {{"message", "Deja decidee."}}), 409},
        // Only the decisions the queue knows wait for the network; another
        // POST lost on the way may have been done, so its outcome is unknown.
        {"autre chemin sans reseau", QStringLiteral("/reserve/demandes"), {.couper = true}, {}, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        fixer("POST", c.chemin, c.reponse);
        try {
            const Json reponse = attendre(client().envoyer(c.chemin, Json{{"decision", "approuver"}}));
            // Only a case that expects no error may get this far.
            EXPECT_FALSE(c.statutErreur || c.reseau);
            EXPECT_EQ(reponse, Json({{"ok", true}, {"statut", "approuvee"}}));
            // The first two cases use the same path and their requests add up, so the latest one
            // is looked at, once the list is known not to be empty.
            ASSERT_FALSE(banc.requetesVers(c.chemin).empty());
            // The direct request carries the body as given, without the uuid that the queued
            // payload receives.
            EXPECT_EQ(banc.requetesVers(c.chemin).back().json(), Json({{"decision", "approuver"}}));
        } catch (const ApiException &erreur) {
            EXPECT_FALSE(c.reseau);
            EXPECT_EQ(erreur.statut(), c.statutErreur.value_or(0));
        } catch (const ResultatInconnuException &) {
            EXPECT_TRUE(c.reseau);
            // The request did arrive, so a second one could repeat something already done.
            EXPECT_EQ(banc.requetesVers(c.chemin).size(), 1u) << "sent once, never again by itself";
        }
        // Holds for each outcome, and also keeps a case from being queued behind an earlier one's
        // operation.
        EXPECT_TRUE(operations().empty());
    }
}

TEST_F(ClientAvanceTest, sansReseauChaqueDecisionConnueVaEnFileEtUnePostDirecteNEstJamaisRejouee)
{
    struct Cas
    {
        const char *chemin;
        Json corps;
        // None: sent directly, its outcome unknown once lost.
        const char *type;
    };
    const Cas cas[] = {
        {"/notifications/tout-lire", Json::object(), "notification.tout_lire"},
        {"/notifications/n-1/lire", Json::object(), "notification.lire"},
        {"/budgets/b-1/decision", {{"action", "valider"}}, "budget.decision"},
        {"/gestion/projets/p-1/decision", {{"action", "cloturer"}, {"forcer", true}}, "projet.decision"},
        {"/regularisations-cloture/r-1/decision", {{"decision", "approuver"}}, "regularisation.decision"},
        {"/transferts/t-1/envoyer", Json::object(), "transfert.envoyer"},
        {"/transferts/t-1/recevoir", {{"recues", {{"p-1", 2}}}}, "transfert.recevoir"},
        {"/transferts/t-1/annuler", {{"motif", "Erreur"}}, "transfert.annuler"},
        {"/reserve/autorisations/a-1/rallonge", {{"quantite", 2}}, nullptr},
        {"/reserve/demandes", {{"produit_uuid", "p-1"}}, nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.chemin);
        // A leftover operation would break the count of one expected below, and a decision finding
        // others in the queue is not sent.
        db().executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        banc.serveur.oublierRequetes();
        const QString chemin = QString::fromLatin1(c.chemin);
        if (c.type) {
            horsLigne();
            // The same answer whatever the decision, so a caller can recognise a queued one
            // without knowing its type.
            EXPECT_EQ(attendre(client().envoyer(chemin, c.corps)), Json({{"ok", true}, {"en_attente", true}}));
            const auto file = operations();
            ASSERT_EQ(file.size(), 1u);
            EXPECT_EQ(file[0].type(), QString::fromLatin1(c.type));
            // The network returns before the wait below, so a decision wrongly sent again on its
            // own path could reach the server and be counted.
            banc.serveur.retablirReseau();
        } else {
            // Its answer lost on the way back.
            fixer("POST", chemin, {.couper = true});
            // Unlike the known decisions, this one is not kept for later: the caller is told to
            // check before trying again.
            EXPECT_THAT([&] { attendre(client().envoyer(chemin, c.corps)); },
                        testing::ThrowsMessage<ResultatInconnuException>(
                            testing::HasSubstr("Vérifiez avant de réessayer.")));
            EXPECT_TRUE(operations().empty());
        }
        // Queued without reaching the server, or sent once and never again by itself.
        const size_t envois = c.type ? 0u : 1u;
        // An unwanted resend may come a little later, so an immediate count would miss it; the
        // test watches for 300 ms.
        EXPECT_TRUE(nArrivePas([&] { return banc.requetesVers(chemin).size() > envois; }, "un envoi de plus",
                               std::chrono::milliseconds(300)));
        // The wait above rules out a request too many; equality also rules out one that was never
        // sent.
        EXPECT_EQ(banc.requetesVers(chemin).size(), envois);
    }
}

TEST_F(ClientAvanceTest, unePostDirecteQuiNAPuPartirDitQueLaConnexionManqueEtNonQueSonSortEstInconnu)
{
    // A port nobody listens on: the connection is refused before anything leaves.
    QTcpServer ferme;
    ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost));
    // The port is read before closing, since a closed QTcpServer reports 0.
    const QString adresse = QStringLiteral("http://127.0.0.1:%1").arg(ferme.serverPort());
    ferme.close();
    // This local name hides the bench's horsLigne() for the rest of the test; the bench's own
    // network is not cut here.
    ClientAvance horsLigne(
        {.apiConnectee = [adresse]() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> {
             co_return std::make_unique<ApiOrvantis>(adresse);
         },
         .db = [this] { return &db(); },
         .synchroniser = [] {}},
        [this] { return banc.maintenant; }, [] { return QStringLiteral("op"); });
    try {
        attendre(horsLigne.envoyer(QStringLiteral("/reserve/demandes"), Json{{"produit_uuid", "p-1"}}));
        ADD_FAILURE() << "envoyée sans serveur";
    } catch (const ApiException &erreur) {
        // A refused connection proves that nothing left, so the error is a plain network one. A
        // request cut after it was sent gives ResultatInconnuException instead.
        EXPECT_TRUE(erreur.reseau());
        EXPECT_TRUE(erreur.envoiImpossible());
    }
    EXPECT_TRUE(operations().empty());
}

TEST_F(ClientAvanceTest, enLigneUneDecisionAttendDerriereUneAutreDUnAutreType)
{
    horsLigne();
    attendre(client().envoyer(QStringLiteral("/budgets/b-1/decision"), Json{{"action", "valider"}}));
    // The second decision could now get through if it were sent. The budget decision still waits,
    // because the bench keeps cutting "/sync/push", so a run cannot empty the queue.
    banc.serveur.retablirReseau();
    fixer("POST", QStringLiteral("/notifications/n-1/lire"), ReponseEssai::json(200, {{"ok", true}}));
    banc.serveur.oublierRequetes();

    EXPECT_EQ(attendre(client().envoyer(QStringLiteral("/notifications/n-1/lire"))),
              Json({{"ok", true}, {"en_attente", true}}));
    // Had it been sent directly, the server would have handled it before the budget decision taken
    // earlier.
    EXPECT_TRUE(banc.requetesVers(QStringLiteral("/notifications/n-1/lire")).empty());
    const auto file = operations();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].type(), QStringLiteral("budget.decision"));
    EXPECT_EQ(file[1].type(), QStringLiteral("notification.lire"));
    // Both types share one outbox, and the growing ids keep the order in which they were decided.
    EXPECT_LT(file[0].id(), file[1].id());
}

TEST_F(ClientAvanceTest, sansBaseOuverteUneDecisionConnueEstEnvoyeeSansFile)
{
    const QString chemin = QStringLiteral("/budgets/b-1/decision");
    fixer("POST", chemin, ReponseEssai::json(200, {{"ok", true}}));
    const QString adresse = banc.serveur.adresse();
    bool synchronisee = false;
    // With a null database the client has neither a stored copy nor an outbox to fall back on.
    ClientAvance sansBase(
        {.apiConnectee = [adresse]() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> {
             co_return std::make_unique<ApiOrvantis>(adresse);
         },
         .db = [] { return static_cast<AppDatabase *>(nullptr); },
         .synchroniser = [&] { synchronisee = true; }},
        [this] { return banc.maintenant; }, [] { return QStringLiteral("op"); });
    // The server's own answer comes back, without en_attente.
    EXPECT_EQ(attendre(sansBase.envoyer(chemin, Json{{"action", "valider"}})), Json({{"ok", true}}));
    ASSERT_EQ(banc.requetesVers(chemin).size(), 1u);
    EXPECT_EQ(banc.requetesVers(chemin)[0].json(), Json({{"action", "valider"}}));

    fixer("POST", chemin, {.couper = true});
    // With an open database a lost decision could be queued; here it cannot, so the caller learns
    // that the outcome is unknown.
    EXPECT_THROW(attendre(sansBase.envoyer(chemin, Json{{"action", "valider"}})), ResultatInconnuException);
    // This reads the bench's database, which stayed open all along: the client did not reach it by
    // another way.
    EXPECT_TRUE(operations().empty());
    // Nothing was queued, so there is no run to ask for.
    EXPECT_FALSE(synchronisee);
}


TEST_F(ClientAvanceTest, sansClientDuServeurLaCopieGardeeServEtLaDecisionVaEnFile)
{
    db().ecrireEtat(cleListe, QString::fromStdString(Json({{"le", "x"}, {"donnees", reponseListe}}).dump()));
    AppDatabase *base = &db();
    // apiConnectee yields a null client, which must be handled like a missing network and not be
    // dereferenced.
    ClientAvance sansClient(
        {.apiConnectee = []() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> { co_return std::unique_ptr<ApiOrvantis>(); },
         .db = [base] { return base; },
         .synchroniser = [] {}},
        [this] { return banc.maintenant; }, [] { return QStringLiteral("op-1"); });
    EXPECT_EQ(attendre(sansClient.lire(liste, demandees)).at("_hors_ligne"), true);
    // The outbox is empty here, so the decision is queued for want of a client and not because
    // others are waiting.
    EXPECT_EQ(attendre(sansClient.envoyer(decision, Json{{"decision", "approuver"}})).at("en_attente"), true);
    EXPECT_EQ(operations().size(), 1u);
    try {
        // This path has no stored copy, so the read can only fail, and with the network error.
        attendre(sansClient.lire(QStringLiteral("/gestion/audit")));
        ADD_FAILURE() << "lecture reussie";
    } catch (const ApiException &erreur) {
        EXPECT_TRUE(erreur.reseau());
        EXPECT_EQ(erreur.message(), QStringLiteral("Connexion indisponible."));
    }
}

TEST_F(ClientAvanceTest, uneDecisionPerdueApresLaFermetureDeLaBaseNEstPasGardee)
{
    // The request is held on arrival and cut once released, so the test chooses the moment the
    // answer is lost.
    fixer("POST", decision, {.couper = true, .retenue = true});
    std::optional<Json> reponse;
    std::exception_ptr echec;
    // A named client, not a temporary as elsewhere: the suspended send still uses it after the
    // statement that started it.
    ClientAvance client = this->client();
    const std::optional<Json> corps = Json{{"decision", "approuver"}};
    // The coroutine reads its captures from this lambda object while suspended, so the lambda must
    // outlive the task and cannot be called as a temporary.
    auto envoi = [&]() -> QCoro::Task<> {
        try {
            reponse = co_await client.envoyer(decision, corps);
        } catch (...) {
            // Kept for later, because the failure arrives while the event loop runs and is
            // examined only at the end.
            echec = std::current_exception();
        }
    };
    // A QCoro task starts at once and returns here at its first real wait.
    QCoro::Task<> tache = envoi();
    // The reset must come after the POST has reached the server; otherwise the send could find the
    // database closed from the start, which is another case.
    ASSERT_TRUE(BancSession::attendreQue([&] { return banc.serveur.retenues() == 1; }));
    // The device reset closes the company's database while the POST waits.
    attendre(banc.controleur().reinitialiserAppareil());
    ASSERT_EQ(banc.controleur().db(), nullptr);
    // Released only now, so the loss is discovered when the database is already gone.
    banc.serveur.relacher();
    // Either outcome ends the wait, so a wrong success is reported by the next check.
    ASSERT_TRUE(BancSession::attendreQue([&] { return reponse || echec; }));
    EXPECT_FALSE(reponse) << "no outbox is left to keep it in";
    EXPECT_THROW(std::rethrow_exception(echec), ApiException);
}

// A decision whose answer was lost may have been taken: the item read again
// tells. Taken, it shows as done and is never queued, so the server gets it
// once; still waiting for it, it is queued; unreadable, its outcome is unknown.
TEST(DecisionSansReponse, lItemReluDitSiElleEstPriseOuMiseEnFile)
{
    // The item's status as the server holds it.
    using Etat = std::function<QString(const RegularisationsEssai &, const BudgetsEssai &, const TransfertsEssai &)>;
    struct Cas
    {
        const char *nom;
        QString decision;
        Json corps;
        // What the screen read before deciding.
        QString lecture;
        std::optional<Query> query;
        Etat etat;
        // Status on the server while the decision is not taken, and below it the status once it
        // is.
        const char *avant;
        const char *apres;
    };
    const auto texte = [](const Json &valeur) { return QString::fromStdString(valeur.get<std::string>()); };
    const Cas cas[] = {
        {"correction de clôture", decision, {{"decision", "approuver"}}, liste, demandees,
         [&](const RegularisationsEssai &r, const BudgetsEssai &, const TransfertsEssai &) {
             return texte(r.demande(QStringLiteral("r-1")).at("statut"));
         },
         "demandee", "approuvee"},
        // After it the budget offers other actions: offering some is not waiting.
        {"budget", QStringLiteral("/budgets/b-1/decision"), {{"action", "accepter"}}, QStringLiteral("/budgets/b-1"),
         std::nullopt,
         [&](const RegularisationsEssai &, const BudgetsEssai &b, const TransfertsEssai &) {
             return texte(b.budget(QStringLiteral("b-1")).at("budget").at("statut"));
         },
         "soumis", "accepte"},
        {"envoi d'un transfert", QStringLiteral("/transferts/t-1/envoyer"), Json::object(),
         QStringLiteral("/transferts/t-1"), std::nullopt,
         [&](const RegularisationsEssai &, const BudgetsEssai &, const TransfertsEssai &t) {
             return texte(t.transfert(QStringLiteral("t-1")).at("statut"));
         },
         "brouillon", "envoye"},
    };
    // In order: the server decides and its answer is lost; the request is lost before the server
    // decides; the server decides, but neither its answer nor the second read comes back.
    enum class Perte { apresLaDecision, avantLaDecision, relectureImpossible };
    for (const Cas &c : cas) {
        for (const Perte perte : {Perte::apresLaDecision, Perte::avantLaDecision, Perte::relectureImpossible}) {
            SCOPED_TRACE(std::string(c.nom) + " " + std::to_string(int(perte)));
            // A new bench for each combination, since a decision taken changes the item and would
            // spoil the following case.
            BancAvance poste;
            ServeurEssai &serveur = poste.banc.serveur;
            RegularisationsEssai regularisations(serveur);
            regularisations.ajouter({{"uuid", "r-1"}, {"motif", "Recompte"}});
            BudgetsEssai budgets(serveur);
            budgets.ajouterBudget(2026, {{"budget", {{"uuid", "b-1"}, {"libelle", "Salon"}, {"statut", "soumis"}}},
                                         {"analyse", {{"demande", 1000}}},
                                         {"lignes", Json::array()}});
            TransfertsEssai transferts(serveur);
            transferts.ajouter({{"uuid", "t-1"}, {"statut", "brouillon"}, {"destination_uuid", "m-1"}});
            const auto etat = [&] { return c.etat(regularisations, budgets, transferts); };
            // The decision below goes through another client, so whatever it needs from this read
            // cannot come from the client object itself.
            attendre(poste.client().lire(c.lecture, c.query));
            // Makes sure the status starts as expected; otherwise finding it unchanged later would
            // prove nothing.
            ASSERT_EQ(etat(), QString::fromLatin1(c.avant));

            // A cut request never reaches the simulated decision, so the status stays as it was.
            // perdreReponses lets the decision happen and drops only the answer. Both must follow
            // the creation of the simulated services, whose handlers they act upon.
            if (perte == Perte::avantLaDecision)
                poste.fixer("POST", c.decision, {.couper = true});
            else
                serveur.perdreReponses("POST", QStringLiteral("/api/v1") + c.decision);
            // Set after the first read, which needs this path to answer.
            if (perte == Perte::relectureImpossible)
                poste.fixer("GET", c.lecture, {.couper = true});

            // Stays empty when the outcome is unknown; another exception is not caught and fails
            // the test.
            std::optional<Json> reponse;
            try {
                reponse = attendre(poste.client().envoyer(c.decision, c.corps));
            } catch (const ResultatInconnuException &) {
            }
            // One POST in all three cases: the doubt is settled by reading the item, not by
            // sending again.
            EXPECT_EQ(poste.banc.requetesVers(c.decision).size(), 1u);
            switch (perte) {
            case Perte::apresLaDecision:
                // The server's answer was lost, so this one is made from the item read again, and
                // it carries no en_attente.
                EXPECT_EQ(reponse, Json({{"ok", true}}));
                EXPECT_TRUE(poste.operations().empty());
                EXPECT_EQ(etat(), QString::fromLatin1(c.apres));
                break;
            case Perte::avantLaDecision:
                EXPECT_EQ(reponse, Json({{"ok", true}, {"en_attente", true}}));
                // The item still waits for the decision, so queueing it cannot apply it twice.
                EXPECT_EQ(poste.operations().size(), 1u);
                EXPECT_EQ(etat(), QString::fromLatin1(c.avant));
                break;
            case Perte::relectureImpossible:
                EXPECT_FALSE(reponse) << "the outcome is unknown";
                // Here the server did take the decision, as the status below shows. The client
                // cannot know it, and queueing would send it a second time.
                EXPECT_TRUE(poste.operations().empty());
                EXPECT_EQ(etat(), QString::fromLatin1(c.apres));
                break;
            }
        }
    }
}
