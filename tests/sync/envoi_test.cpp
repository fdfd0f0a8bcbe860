/*
 * Puts operations in the outbox of a local database, lets a synchronisation run send them to a
 * test server, then checks what the answers leave behind. A test sets `decision` to answer
 * operation by operation, or `requete` to answer a whole request; a `requete` that returns nullopt
 * lets the server apply the operations as usual. After `synchroniser()`, whose result tells
 * whether the run counts as a success, the checks read the outbox rows, the journal, the service
 * status and the batches received. Time is `app.maintenant`, which moves only by hand, so delays
 * are exact. Tests that loop over cases share one database and one server, hence the tables
 * emptied and the counts taken relative to a starting value.
 */
#include "tests/sync/banc_envoi.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// GoogleTest builds a new fixture for each test, so every test starts with an empty queue and
// operation numbers that begin again at op-1. Several tests rely on those numbers to pick an
// operation in the server's answer.
class EnvoiEssai : public testing::Test, public BancEnvoi
{
public:
    // Queues an operation and returns its row id. The default payload targets "x", a uuid no test
    // gives to a local row, so refusing such an operation has nothing local to undo. `autres`
    // presets other columns, such as a state or a number of attempts already made.
    qint64 ajouterSimple(const char *type = "famille.modifier", Json payload = {{"uuid", "x"}},
                         OutboxOpsCompanion autres = {})
    {
        return ajouter(QString::fromUtf8(type), payload, std::nullopt, std::move(autres));
    }

    // Static, so that server lambdas without any capture can call it too.
    static Json erreur(const char *message) { return {{"message", message}}; }
};

// The queue is strictly ordered: an operation waiting for its next attempt holds back those behind
// it, even when they are ready.
TEST_F(EnvoiEssai, uneFileVideOuQuiAttendNEnvoieRien)
{
    // Having nothing to send is a success, and no empty batch goes out.
    EXPECT_TRUE(synchroniser());
    EXPECT_TRUE(lotsEnvoyes().empty());

    // One attempt already failed and the next is due in 10 seconds.
    const qint64 premiere = ajouterSimple("famille.modifier", {{"uuid", "x"}},
                                          {.etat = QStringLiteral("a_reessayer"), .tentatives = qint64(1),
                                           .prochainEssaiLe = app.maintenant.addSecs(10)});
    ajouterSimple();
    // The second operation could leave now, but sending it would let it overtake the first. The
    // run therefore sends nothing and is not a success.
    EXPECT_FALSE(synchroniser());
    EXPECT_TRUE(lotsEnvoyes().empty());

    // Once the first is due, the one behind it goes in the same batch.
    app.maintenant = app.maintenant.addSecs(10);
    // The clock stands exactly on the due time, which shows that the bound is included.
    EXPECT_TRUE(synchroniser());
    ASSERT_EQ(lotsEnvoyes().size(), 1u);
    EXPECT_EQ(lotsEnvoyes()[0].size(), 2u);
    EXPECT_EQ(operation(premiere).etat(), QStringLiteral("confirme"));
}

// A batch holds at most 50 operations, and one run sends as many batches as the queue needs: 60
// operations make 50 then 10.
TEST_F(EnvoiEssai, soixanteOperationsPartentEnLotsDeCinquanteDansLOrdre)
{
    // `rang` records the order of insertion, so that the order of sending can be checked across
    // both batches.
    for (int i = 0; i < 60; ++i)
        ajouterSimple("famille.modifier", {{"uuid", "x"}, {"rang", i}});
    EXPECT_TRUE(synchroniser());

    const auto lots = lotsEnvoyes();
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[0].size(), 50u);
    EXPECT_EQ(lots[1].size(), 10u);
    EXPECT_EQ(lots[0][0]["payload"], (Json{{"uuid", "x"}, {"rang", 0}}));
    // Index 9 of the second batch is operation 50 + 9 = 59, the last one queued.
    EXPECT_EQ(lots[1][9]["payload"]["rang"], 59);
    EXPECT_EQ(lots[0][0]["op_uuid"], "op-1");
    EXPECT_EQ(lots[0][0]["type"], "famille.modifier");
    // The creation time travels in UTC with milliseconds, whatever the time zone of the
    // workstation.
    EXPECT_EQ(lots[0][0]["cree_le"], app.maintenant.toUTC().toString(Qt::ISODateWithMs).toStdString());
    EXPECT_TRUE(QString::fromStdString(lots[0][0]["cree_le"].get<std::string>()).endsWith(QStringLiteral(".000Z")));
    for (const auto &op : operations()) {
        EXPECT_EQ(op.etat(), QStringLiteral("confirme"));
        EXPECT_EQ(op.termineLe(), app.maintenant);
    }
    // With 60 rows confirmed, a total of 60 also proves that no operation was applied twice.
    EXPECT_EQ(totalAppliquees(), 60);
    EXPECT_EQ(journal().front(), QStringLiteral("famille.modifier confirmée (ok)."));
    EXPECT_EQ(service->statut().enAttente, 0);
}

// Three operations in one batch get three different answers, and each row must take its own:
// confirmed, refused or deferred.
TEST_F(EnvoiEssai, chaqueSorteDeResultatEstEcriteSurSaLigne)
{
    const qint64 confirmee = ajouterSimple();
    const qint64 refusee = ajouterSimple();
    const qint64 differee = ajouterSimple();
    decision = [](const Json &op) -> Json {
        // Numbers follow the order of insertion: op-1 is `confirmee`, op-2 is `refusee` and the
        // remaining one is `differee`.
        if (op["op_uuid"] == "op-1")
            return {{"statut", "ok"}, {"resultat", {{"numero", 7}, {"total", "1.50"}}}};
        // Neither a code nor a message is given, so the row falls back on the status itself as its
        // code and on a standard sentence as its message.
        if (op["op_uuid"] == "op-2")
            return {{"statut", "rejetee"}};
        return {{"statut", "plus_tard"}};
    };
    // One deferral is enough to keep the run from being a success, even though another operation
    // was confirmed.
    EXPECT_FALSE(synchroniser());

    EXPECT_EQ(operation(confirmee).etat(), QStringLiteral("confirme"));
    // The result is stored as compact JSON with its keys in the order received, and the amount
    // stays the text "1.50" rather than becoming a number.
    EXPECT_EQ(operation(confirmee).resultat(), QStringLiteral(R"({"numero":7,"total":"1.50"})"));
    EXPECT_EQ(operation(refusee).etat(), QStringLiteral("rejete"));
    EXPECT_EQ(operation(refusee).codeErreur(), QStringLiteral("rejetee"));
    EXPECT_EQ(operation(refusee).message(), QStringLiteral("Opération refusée par le serveur."));
    EXPECT_EQ(operation(differee).etat(), QStringLiteral("a_reessayer"));
    EXPECT_EQ(operation(differee).tentatives(), 1);
    EXPECT_EQ(operation(differee).message(), QStringLiteral("Erreur temporaire du serveur."));
    // The first failure takes the attempts from 0 to 1 and puts the next one 5 seconds later.
    EXPECT_EQ(operation(differee).prochainEssaiLe(), app.maintenant.addSecs(5));
    const auto lignes = journal(QStringLiteral("erreur"));
    EXPECT_NE(std::find(lignes.begin(), lignes.end(),
                        QStringLiteral("famille.modifier REFUSÉE : rejetee - Opération refusée par le serveur.")),
              lignes.end());
    EXPECT_NE(std::find(lignes.begin(), lignes.end(),
                        QStringLiteral("Envoi différé (1 opération) : Erreur temporaire du serveur.")),
              lignes.end());
    EXPECT_EQ(service->statut().rejetees, 1);
    // A deferred operation still counts as waiting, while a refused one has left the queue and is
    // counted apart.
    EXPECT_EQ(service->statut().enAttente, 1);
}

// When an answer names the same operation twice, the last entry wins; an entry for an unknown
// operation is ignored.
TEST_F(EnvoiEssai, leResultatSansResultatEtLesDoublonsDeReponse)
{
    const qint64 id = ajouterSimple();
    requete = [](const Json &) -> std::optional<ReponseEssai> {
        // op-1 is refused first and accepted last. Taking the first entry would leave the row
        // refused, and failing on "inconnue" would stop the run before anything was confirmed.
        return ReponseEssai::json(200, {{"resultats",
                                         {{{"op_uuid", "op-1"}, {"statut", "rejetee"}},
                                          {{"op_uuid", "inconnue"}, {"statut", "rejetee"}},
                                          {{"op_uuid", "op-1"}, {"statut", "ok"}}}}});
    };
    EXPECT_TRUE(synchroniser());
    EXPECT_EQ(operation(id).etat(), QStringLiteral("confirme"));
    // An "ok" without a result leaves the column null, not an empty text.
    EXPECT_FALSE(operation(id).resultat().has_value());
    EXPECT_EQ(journal().back(), QStringLiteral("famille.modifier confirmée (ok)."));
}

// An operation missing from the server's answer is sent once more in the same run. If it is still
// missing, the run stops instead of asking forever.
TEST_F(EnvoiEssai, uneOperationOublieeParLeServeurRepartSeulePuisAttend)
{
    ajouterSimple();
    ajouterSimple();
    const qint64 oubliee = ajouterSimple();
    // A null decision leaves op-3 without a result, while the two others are accepted.
    decision = [](const Json &op) -> Json { return op["op_uuid"] == "op-3" ? Json() : Json{{"statut", "ok"}}; };
    EXPECT_FALSE(synchroniser());

    const auto lots = lotsEnvoyes();
    // The first batch holds all three operations and the second only op-3, because confirmed
    // operations must not be sent again.
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[1].size(), 1u);
    EXPECT_EQ(lots[1][0]["op_uuid"], "op-3");
    // Silence is not a failure of the operation: it counts no attempt and sets no delay, so the
    // next run can send it at once.
    EXPECT_EQ(operation(oubliee).etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(operation(oubliee).tentatives(), 0);
    EXPECT_FALSE(operation(oubliee).prochainEssaiLe().has_value());
}

// A passing error defers the whole batch, but each operation gets its own delay, which grows with
// the attempts it has already made.
TEST_F(EnvoiEssai, uneErreurPassagereDiffereLeLotSelonLesTentatives)
{
    struct Cas
    {
        // `message` is null where the error text does not come from the server; that text is then
        // left unchecked.
        const char *nom;
        ReponseEssai reponse;
        const char *message;
    };
    ReponseEssai coupee;
    coupee.couper = true;
    const Cas cas[] = {
        {"HTTP 503", ReponseEssai::json(503, erreur("Serveur en maintenance")), "Serveur en maintenance"},
        {"HTTP 429", ReponseEssai::json(429, erreur("Trop de requetes")), "Trop de requetes"},
        {"connexion coupee", coupee, nullptr},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        // The three rows start with 0, 3 and 7 past attempts, so that one refused batch shows
        // three steps of the delay.
        const qint64 a = ajouterSimple("famille.modifier", {{"uuid", "x"}}, {.tentatives = qint64(0)});
        const qint64 b = ajouterSimple("famille.modifier", {{"uuid", "x"}}, {.tentatives = qint64(3)});
        const qint64 d = ajouterSimple("utilisateur.creer", {{"uuid", "x"}, {"password", "secret"}},
                                       {.tentatives = qint64(7)});
        requete = [&](const Json &) -> std::optional<ReponseEssai> { return c.reponse; };
        EXPECT_FALSE(synchroniser());

        // Starting from 0, 3 and 7 attempts, the delays are 5, 300 and 900 seconds, while the
        // counters move to 1, 4 and 8.
        const std::pair<qint64, int> attendus[] = {{a, 5}, {b, 300}, {d, 900}};
        for (const auto &[id, delai] : attendus) {
            const auto op = operation(id);
            EXPECT_EQ(op.etat(), QStringLiteral("a_reessayer"));
            EXPECT_EQ(op.prochainEssaiLe(), app.maintenant.addSecs(delai));
            if (c.message) {
                EXPECT_EQ(op.message(), QString::fromUtf8(c.message));
            }
        }
        EXPECT_EQ(operation(a).tentatives(), 1);
        EXPECT_EQ(operation(b).tentatives(), 4);
        EXPECT_EQ(operation(d).tentatives(), 8);
        // A deferred operation is sent again: it keeps its password.
        EXPECT_EQ(operation(d).payload(), QStringLiteral(R"({"uuid":"x","password":"secret"})"));
        const auto lignes = journal(QStringLiteral("erreur"));
        // The batch gets one journal line for its three operations, not one line each.
        EXPECT_EQ(std::count_if(lignes.begin(), lignes.end(),
                                [](const QString &l) { return l.startsWith(QStringLiteral("Envoi différé (3 opérations) : ")); }),
                  1);
        // Without this, the line count of the next case would include the lines of this one.
        base.executerSql(QStringLiteral("DELETE FROM sync_journaux"), {}, {QStringLiteral("sync_journaux")});
    }
    // The status reflects the last case, the cut connection. An HTTP error would still be an
    // answer from a reachable server.
    EXPECT_EQ(service->statut().reseau, EtatReseau::horsLigne);
}

// These answers say nothing about the operations themselves, so no row may change, not even its
// attempts or its next due time.
TEST_F(EnvoiEssai, unJetonRefuseOuUneVersionRefuseeLaissentLaFileIntacte)
{
    struct Cas
    {
        const char *nom;
        int statut;
    };
    const Cas cas[] = {{"HTTP 401", 401}, {"HTTP 426", 426}, {"réponse illisible", 200}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        const qint64 id = ajouterSimple();
        const auto avant = operation(id);
        requete = [&](const Json &) -> std::optional<ReponseEssai> {
            // A 200 with an unreadable body does not tell which operations were taken. They must
            // stay queued as they are.
            if (c.statut == 200)
                return ReponseEssai{.statut = 200, .corps = "pas du json"};
            return ReponseEssai::json(c.statut, erreur("Refus"));
        };
        EXPECT_FALSE(synchroniser());
        // Compares the whole row, so that a change in any column fails the test.
        EXPECT_EQ(operation(id), avant);
    }
}

// One invalid operation makes the server refuse the whole batch. The batch is then sent again one
// operation at a time, so that only the culprit is refused and the others still go through.
TEST_F(EnvoiEssai, unLotRefuseEn422RepartOperationParOperation)
{
    const QString rangee = QString::fromUtf8(famille);
    base.inserer(base.famillesLocales(), FamillesLocalesCompanion::insert(rangee, QStringLiteral("Avant")));
    // 25 operations, the bad one, then 24 more fill the first batch of 50 exactly. `suivante` is
    // the 51st and shows that the queue goes on after the split.
    for (int i = 0; i < 25; ++i)
        ajouterSimple();
    // The rename is already applied to the local row when the operation is queued, so a refusal
    // has something to undo.
    const qint64 mauvaise = renommerFamille(rangee, QStringLiteral("Apres"));
    for (int i = 0; i < 24; ++i)
        ajouterSimple();
    const qint64 suivante = ajouterSimple();
    // Only the rename carries "champs" in its payload, which tells it apart from the simple
    // operations.
    const auto estMauvaise = [](const Json &op) { return op["payload"].contains("champs"); };
    requete = [&](const Json &operations) -> std::optional<ReponseEssai> {
        if (std::any_of(operations.begin(), operations.end(), estMauvaise))
            return ReponseEssai::json(422, {{"message", "Nom trop long"}, {"code", "nom_invalide"}});
        return std::nullopt;
    };

    EXPECT_TRUE(synchroniser());
    const auto refusee = operation(mauvaise);
    EXPECT_EQ(refusee.etat(), QStringLiteral("rejete"));
    EXPECT_EQ(refusee.codeErreur(), QStringLiteral("nom_invalide"));
    EXPECT_EQ(refusee.message(), QStringLiteral("Nom trop long"));
    // The undo data is gone once it has been used, so the same change cannot be undone a second
    // time.
    EXPECT_FALSE(refusee.annulation().has_value());
    // The local row is back to its name from before the refused rename.
    EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("Avant"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("curseur")), QStringLiteral("0"));
    // The 49 others of the batch, then the one behind it, in the same push.
    int confirmees = 0;
    for (const auto &op : operations()) {
        if (op.id() == mauvaise)
            continue;
        EXPECT_EQ(op.etat(), QStringLiteral("confirme"));
        EXPECT_EQ(appliquees(op.opUuid()), 1) << op.opUuid().toStdString();
        ++confirmees;
    }
    // 51 operations less the bad one.
    EXPECT_EQ(confirmees, 50);
    EXPECT_EQ(operation(suivante).etat(), QStringLiteral("confirme"));
    EXPECT_EQ(totalAppliquees(), 50);
    // The refusal is written once for the batch of 50 and once for the bad operation sent alone.
    // Cutting the batch in halves instead would meet more refusals on the way.
    const auto lignes = journal(QStringLiteral("erreur"));
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), QStringLiteral("Lot refusé par le serveur (422) : Nom trop long")),
              2);
    EXPECT_EQ(service->statut().rejetees, 1);
}

// An operation already alone in its batch cannot be split further: the 422 refuses it at once,
// with the server's code or "lot_invalide" when there is none.
TEST_F(EnvoiEssai, uneOperationSeuleRefuseeEn422PrendLeCodeDuServeur)
{
    struct Cas
    {
        const char *nom;
        Json corps;
        const char *code;
    };
    const Cas cas[] = {
        {"avec un code", {{"message", "Prix negatif"}, {"code", "prix_invalide"}}, "prix_invalide"},
        {"sans code", {{"message", "Prix negatif"}}, "lot_invalide"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The queue is not emptied between cases: a refused row is final and does not travel with
        // the next operation.
        const qint64 id = ajouterSimple();
        requete = [&](const Json &) -> std::optional<ReponseEssai> { return ReponseEssai::json(422, c.corps); };
        // Undone as designed, but the server took nothing: no success.
        EXPECT_FALSE(synchroniser());
        EXPECT_EQ(operation(id).etat(), QStringLiteral("rejete"));
        EXPECT_EQ(operation(id).codeErreur(), QString::fromUtf8(c.code));
        EXPECT_EQ(operation(id).message(), QStringLiteral("Prix negatif"));
    }
}

// The same client error five times in a row makes the run give up on the operation. Another status
// restarts the count at 1, and a passing error such as 503 breaks the series.
TEST_F(EnvoiEssai, laMemeErreurClientCinqFoisDeSuiteRefuseLOperation)
{
    // `statuts` lists the answers given to the faulty operation when it is sent alone. `fois` is
    // the expected number of attempts, compared in the cases where the operation stays in the
    // queue.
    struct Cas
    {
        const char *nom;
        std::vector<int> statuts;
        const char *etat;
        const char *code;
        qint64 fois;
    };
    // In the fourth case, four 400s then a 413 leave a count of 1 under http_413. In the last one,
    // the 503 cancels the two 400s before it, so the three that follow count 3 and not 5; the
    // state "a_reessayer" set by the 503 stays.
    const Cas cas[] = {
        {"cinq fois 400", {400, 400, 400, 400, 400}, "rejete", "http_400", 4},
        {"cinq fois 413", {413, 413, 413, 413, 413}, "rejete", "http_413", 4},
        {"quatre fois 400", {400, 400, 400, 400}, "en_attente", "http_400", 4},
        {"un autre statut recompte", {400, 400, 400, 400, 413}, "en_attente", "http_413", 1},
        {"une erreur passagere interrompt", {400, 400, 503, 400, 400, 400}, "a_reessayer", "http_400", 3},
    };
    const QString rangee = QString::fromUtf8(famille);
    base.inserer(base.famillesLocales(), FamillesLocalesCompanion::insert(rangee, QStringLiteral("Avant")));
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        // A case that ends without a refusal leaves the row named "Apres"; the next one needs the
        // old name back before it renames.
        base.mettreAJour(base.famillesLocales(), FamillesLocalesCompanion{.nom = QStringLiteral("Avant")},
                         base.famillesLocales().uuid().egal(rangee));
        const qint64 avant = ajouterSimple();
        const qint64 fautive = renommerFamille(rangee, QStringLiteral("Apres"));
        const qint64 derriere = ajouterSimple();
        size_t rang = 0;
        // A batch holding the faulty operation is refused whole; alone, it
        // gets the statuses of the case one by one.
        requete = [&](const Json &operations) -> std::optional<ReponseEssai> {
            for (const auto &op : operations) {
                if (op["payload"]["uuid"] != famille)
                    continue;
                // Refusing the group does not advance `rang`: it only forces the split, and its
                // message "Lot refuse" must not end up on the operation.
                if (operations.size() > 1)
                    return ReponseEssai::json(400, erreur("Lot refuse"));
                // Each time the faulty operation is sent alone, it uses up one status of the case.
                if (rang < c.statuts.size())
                    return ReponseEssai::json(c.statuts[rang++], erreur("Donnees refusees"));
            }
            return std::nullopt;
        };
        // Runs until each status has been given. The hour added goes well past the longest delay
        // seen in these tests, 900 seconds, so the deferral after a 503 is over by the next run.
        while (rang < c.statuts.size()) {
            synchroniser();
            app.maintenant = app.maintenant.addSecs(3600);
        }
        // The operation ahead of the faulty one went on its own.
        EXPECT_EQ(operation(avant).etat(), QStringLiteral("confirme"));
        const auto op = operation(fautive);
        EXPECT_EQ(op.etat(), QString::fromUtf8(c.etat));
        EXPECT_EQ(op.codeErreur(), QString::fromUtf8(c.code));
        EXPECT_EQ(op.message(), QStringLiteral("Donnees refusees"));
        if (op.etat() == QStringLiteral("rejete")) {
            // Undone, and the queue behind it went on in the same run.
            EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("Avant"));
            EXPECT_EQ(operation(derriere).etat(), QStringLiteral("confirme"));
        } else {
            // While the operation is still pending, its local change stays in place and the one
            // behind it keeps waiting, so that the order holds.
            EXPECT_EQ(op.tentatives(), c.fois);
            EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("Apres"));
            EXPECT_EQ(operation(derriere).etat(), QStringLiteral("en_attente"));
        }
    }
}

// These statuses answer the request, not one operation in it: however many
// runs meet them, nothing is refused or undone, and no run counts as a success.
TEST_F(EnvoiEssai, unStatutQuiRepondALaRequeteLaisseLaFileIntacteEtBloquee)
{
    // `blocage` is the reason shown to the user and `journal` the line written at each run. A 401
    // has its own sentence asking for a new login, while the other statuses show the server's
    // message.
    struct Cas
    {
        int statut;
        std::optional<QString> blocage;
        const char *journal;
    };
    const Cas cas[] = {
        {401, QStringLiteral("Session expirée : reconnectez-vous."),
         "Jeton refusé par le serveur : reconnexion nécessaire."},
        {403, QStringLiteral("Droits insuffisants"), "Accès refusé : Droits insuffisants"},
        // The server's reason stays on show, as for a refused access.
        {404, QStringLiteral("Droits insuffisants"), "Erreur serveur 404 : Droits insuffisants"},
        {405, QStringLiteral("Droits insuffisants"), "Erreur serveur 405 : Droits insuffisants"},
        {409, QStringLiteral("Droits insuffisants"), "Erreur serveur 409 : Droits insuffisants"},
        {426, QStringLiteral("Droits insuffisants"), "Erreur serveur 426 : Droits insuffisants"},
    };
    const QString nouvelle = QString::fromUtf8(famille);
    for (const auto &c : cas) {
        SCOPED_TRACE(c.statut);
        base.executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        base.executerSql(QStringLiteral("DELETE FROM familles_locales"), {}, {QStringLiteral("familles_locales")});
        base.executerSql(QStringLiteral("DELETE FROM sync_journaux"), {}, {QStringLiteral("sync_journaux")});
        // The family exists only locally until the server takes it. Refusing the operation would
        // undo the creation and remove the row, which the check after the runs would notice.
        creerFamille(nouvelle, QStringLiteral("Nouvelle"));
        ajouterSimple();
        const auto avant = operations();
        requete = [&](const Json &) -> std::optional<ReponseEssai> {
            return ReponseEssai::json(c.statut, erreur("Droits insuffisants"));
        };
        // The server keeps the batches of earlier cases, so the count is taken from here.
        const size_t lots = lotsEnvoyes().size();
        // Eight runs go past the five identical errors that make the run give up on an operation
        // after a 400. These statuses must not feed that count.
        for (int run = 0; run < 8; ++run) {
            EXPECT_FALSE(synchroniser()) << "run " << run;
            EXPECT_EQ(service->statut().bloque, c.blocage) << "run " << run;
            app.maintenant = app.maintenant.addSecs(3600);
        }
        // One request a run: the batch is never broken up to find a culprit.
        EXPECT_EQ(lotsEnvoyes().size(), lots + 8);
        // All rows are equal to what they were: no attempt counted, no code, no delay.
        EXPECT_EQ(operations(), avant);
        EXPECT_TRUE(familleLocale(nouvelle).has_value());
        const auto lignes = journal(QStringLiteral("erreur"));
        EXPECT_EQ(std::count(lignes.begin(), lignes.end(), QString::fromUtf8(c.journal)), 8);
        EXPECT_EQ(service->statut().rejetees, 0);
        // The block outlives the case; left in place, it could pass for the one the next case
        // expects.
        service->rafraichirStatut({.effacerBlocage = true});
    }
}

// Giving up the last pending operation on repeated errors leaves the run
// short of a success: the server took nothing, and the block it set stays.
TEST_F(EnvoiEssai, unRunQuiNAppliqueRienNEstPasUnSucces)
{
    // `uneAutreConfirmee` adds a valid operation behind the faulty one. It is what turns the last
    // run into a success.
    struct Cas
    {
        const char *nom;
        bool uneAutreConfirmee;
        bool succes;
    };
    const Cas cas[] = {
        {"seule opération abandonnée", false, false},
        {"une autre confirmée dans le même run", true, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        const qint64 fautive = ajouterSimple("famille.modifier", {{"uuid", "fautive"}});
        // The 403 first sets a block, so that the end of the test can tell whether it was lifted.
        requete = [&](const Json &) -> std::optional<ReponseEssai> {
            return ReponseEssai::json(403, erreur("Droits insuffisants"));
        };
        EXPECT_FALSE(synchroniser());
        ASSERT_EQ(service->statut().bloque, QStringLiteral("Droits insuffisants"));

        if (c.uneAutreConfirmee)
            ajouterSimple();
        requete = [&](const Json &operations) -> std::optional<ReponseEssai> {
            for (const auto &op : operations)
                if (op["payload"]["uuid"] == "fautive")
                    return ReponseEssai::json(400, erreur("Donnees refusees"));
            return std::nullopt;
        };
        // Four runs bring the operation to four 400s, one short of being given up. The valid
        // operation, when there is one, waits behind it all that time.
        for (int run = 0; run < 4; ++run) {
            EXPECT_FALSE(synchroniser());
            app.maintenant = app.maintenant.addSecs(3600);
        }
        // The fifth 400 refuses the operation and frees the queue. The run succeeds only if
        // another operation is then confirmed.
        EXPECT_EQ(synchroniser(), c.succes);
        EXPECT_EQ(operation(fautive).etat(), QStringLiteral("rejete"));
        // Only a success lifts the block: emptying the queue by giving up is not enough.
        EXPECT_EQ(service->statut().bloque.has_value(), !c.succes);
        service->rafraichirStatut({.effacerBlocage = true});
    }
}

// The next attempt is stored in whole seconds: rounded up, so that it never
// comes before its delay is over.
TEST_F(EnvoiEssai, unEssaiDiffereNeRepartJamaisAvantSonDelai)
{
    for (const int millisecondes : {0, 1, 500, 999}) {
        SCOPED_TRACE(millisecondes);
        base.executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        // The clock gets a fraction of a second, which storage in whole seconds cannot keep.
        app.maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0)).addMSecs(millisecondes);
        const QDateTime differeLe = app.maintenant;
        const qint64 id = ajouterSimple();
        requete = [](const Json &) -> std::optional<ReponseEssai> {
            return ReponseEssai::json(503, erreur("Serveur en maintenance"));
        };
        EXPECT_FALSE(synchroniser());
        const auto prochain = operation(id).prochainEssaiLe();
        ASSERT_TRUE(prochain.has_value());
        // At 10:00:00.001 the delay ends at 10:00:05.001 and is stored as 10:00:06. Rounding down
        // to 10:00:05 would fall before the end of the delay, and a whole second too many would
        // break the upper bound.
        EXPECT_GE(*prochain, differeLe.addSecs(5));
        EXPECT_LT(*prochain, differeLe.addSecs(6));

        requete = [](const Json &) -> std::optional<ReponseEssai> { return std::nullopt; };
        const size_t lots = lotsEnvoyes().size();
        // One millisecond before the delay is over, nothing may leave. With a time rounded down,
        // the 500 and 999 cases would already send here.
        app.maintenant = differeLe.addSecs(5).addMSecs(-1);
        EXPECT_FALSE(synchroniser());
        EXPECT_EQ(lotsEnvoyes().size(), lots);
        // Exactly at the stored time, the operation is due.
        app.maintenant = *prochain;
        EXPECT_TRUE(synchroniser());
        EXPECT_EQ(operation(id).etat(), QStringLiteral("confirme"));
    }
}

// A payload that cannot be read is refused on the workstation without being sent, so that it does
// not block the operations behind it.
TEST_F(EnvoiEssai, unPayloadIllisibleEstRefuseEtLaFileContinue)
{
    const qint64 illisible = ajouter(QStringLiteral("famille.creer"), {});
    // The damage is done directly in SQL, because `ajouter` takes a JSON value and so cannot queue
    // broken text.
    base.executerSql(QStringLiteral("UPDATE outbox_ops SET payload = '{pas du json' WHERE id = ?"), {illisible},
                     {QStringLiteral("outbox_ops")});
    const qint64 suivante = ajouterSimple();
    EXPECT_TRUE(synchroniser());
    EXPECT_EQ(operation(illisible).etat(), QStringLiteral("rejete"));
    EXPECT_EQ(operation(illisible).codeErreur(), QStringLiteral("payload_illisible"));
    // The unreadable text is kept as it was, with no attempt to mask or rewrite it.
    EXPECT_EQ(operation(illisible).payload(), QStringLiteral("{pas du json"));
    EXPECT_EQ(operation(suivante).etat(), QStringLiteral("confirme"));
    ASSERT_EQ(lotsEnvoyes().size(), 1u);
    // The batch holds only the readable operation.
    EXPECT_EQ(lotsEnvoyes()[0].size(), 1u);
}

// When an entry of the answer has the wrong shape, the whole answer is dropped and the run stops.
// The operation stays queued, unchanged.
TEST_F(EnvoiEssai, uneReponseMalFormeeArreteLaSynchronisationSansRienEcrire)
{
    struct Cas
    {
        const char *nom;
        Json resultats;
    };
    // The first answer has a number where an object is expected, the second a number as `op_uuid`.
    const Cas cas[] = {
        {"élément non objet", Json::array({1})},
        {"op_uuid non texte", Json::array({{{"op_uuid", 3}, {"statut", "ok"}}})},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        const qint64 id = ajouterSimple();
        const auto avant = operation(id);
        requete = [&](const Json &) -> std::optional<ReponseEssai> {
            return ReponseEssai::json(200, {{"resultats", c.resultats}});
        };
        EXPECT_FALSE(synchroniser());
        EXPECT_EQ(operation(id), avant);
        EXPECT_TRUE(journal(QStringLiteral("erreur")).back().startsWith(QStringLiteral("Synchronisation interrompue : ")));
    }
}

// Once an operation is confirmed or refused, its secrets are no longer needed and are replaced by
// "***" in the stored payload. A deferred one keeps them, since it must be sent again.
TEST_F(EnvoiEssai, leMotDePasseEstMasqueUneFoisLaReponseEcrite)
{
    struct Cas
    {
        const char *nom;
        const char *payload;
        const char *statut;
        const char *stocke;
    };
    // "password" is masked only at the top level of an object: nested in "compte" or inside a
    // list, it stays. "cle_test" and "cle_production" are masked at any depth. A payload with
    // nothing to mask keeps its exact text, spaces included.
    const Cas cas[] = {
        {"confirmée", R"({"uuid":"u","password":"secret","nom":"Ana"})", "ok",
         R"({"uuid":"u","password":"***","nom":"Ana"})"},
        {"refusée", R"({"uuid":"u","password":"secret"})", "rejetee", R"({"uuid":"u","password":"***"})"},
        {"mot de passe imbriqué", R"({"uuid":"u","compte":{"password":"secret"}})", "ok",
         R"({"uuid":"u","compte":{"password":"secret"}})"},
        {"liste au sommet", R"([{"password":"secret"}])", "ok", R"([{"password":"secret"}])"},
        {"sans mot de passe, espaces gardés", R"({ "uuid" : "u" })", "ok", R"({ "uuid" : "u" })"},
        // The e-invoice API keys, wherever they sit.
        {"clés API", R"({"environnement":"test","cle_test":"k-1","acces":[{"cle_production":"k-2"}]})", "ok",
         R"({"environnement":"test","cle_test":"***","acces":[{"cle_production":"***"}]})"},
        {"clés API refusées", R"({"cle_production":"k-2"})", "rejetee", R"({"cle_production":"***"})"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const qint64 id = ajouter(QStringLiteral("utilisateur.creer"), Json::parse(c.payload));
        // Writes the text of the case as it is: passing through JSON would lose the spaces that
        // one case expects to find again.
        base.executerSql(QStringLiteral("UPDATE outbox_ops SET payload = ? WHERE id = ?"),
                         {QString::fromUtf8(c.payload), id}, {QStringLiteral("outbox_ops")});
        decision = [&](const Json &) -> Json { return {{"statut", c.statut}}; };
        // The result is not checked, since it differs by case: a run where everything is refused
        // is not a success.
        synchroniser();
        EXPECT_EQ(operation(id).payload(), QString::fromUtf8(c.stocke));
    }
}

// Confirming a VAT rate or a setting makes the local reference data out of date, so its date is
// moved back to the year 2000. A refusal, or another type of operation, leaves the date alone.
TEST_F(EnvoiEssai, lesSuitesDUneConfirmationEtDUnRefus)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        const char *statut;
        bool referentielsPerimes;
    };
    // "deja_recue" has the same effects as "ok": the server already has the operation.
    const Cas cas[] = {
        {"taux de TVA confirmé", "tva.creer", "ok", true},
        {"paramètre reçu déjà", "parametre.modifier", "deja_recue", true},
        {"famille confirmée", "famille.creer", "ok", false},
        {"taux de TVA refusé", "tva.creer", "rejetee", false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.ecrireEtat(QStringLiteral("referentiels_le"), QStringLiteral("2026-03-29T09:00:00"));
        const qint64 id = ajouterSimple(c.type, {{"code", "T"}});
        const QString opUuid = operation(id).opUuid();
        // The movement is tied to the operation by `opUuid`; using that number in its own uuid
        // keeps it unique from one case to the next.
        base.inserer(base.mouvementsStockLocaux(),
                     MouvementsStockLocauxCompanion::insert(QStringLiteral("mvt-") + opUuid, QStringLiteral("p"),
                                                            -1000, QStringLiteral("v"), opUuid));
        decision = [&](const Json &) -> Json { return {{"statut", c.statut}}; };
        synchroniser();
        EXPECT_EQ(base.lireEtat(QStringLiteral("referentiels_le")) == QStringLiteral("2000-01-01T00:00:00"),
                  c.referentielsPerimes);
        const auto mouvement = base.selectionner(base.mouvementsStockLocaux(),
                                                 {.condition = base.mouvementsStockLocaux().opUuid().egal(opUuid)});
        // The movement stops being pending in all four cases, the refusal included: what counts is
        // that the server gave a final answer.
        EXPECT_TRUE(mouvement.at(0).confirme());
    }

    // A deferral leaves the stock movement pending.
    const qint64 id = ajouterSimple();
    base.inserer(base.mouvementsStockLocaux(),
                 MouvementsStockLocauxCompanion::insert(QStringLiteral("mvt-differe"), QStringLiteral("p"), -1000,
                                                        QStringLiteral("v"), operation(id).opUuid()));
    decision = [](const Json &) -> Json { return {{"statut", "plus_tard"}}; };
    synchroniser();
    EXPECT_FALSE(base.selectionner(base.mouvementsStockLocaux(),
                                   {.condition = base.mouvementsStockLocaux().uuid().egal(QStringLiteral("mvt-differe"))})
                     .at(0)
                     .confirme());
}

} // namespace

// Refusing every operation undoes them as it should, but the server took
// nothing: no last success.
TEST_F(EnvoiEssai, unPushDontToutEstRefuseNEstPasUnSucces)
{
    using Reponse = std::function<std::optional<ReponseEssai>(const Json &operations)>;
    // Refuses any request that holds a marked operation, so a valid one in the same batch gets
    // through only after the split.
    const Reponse refusee422 = [](const Json &operations) -> std::optional<ReponseEssai> {
        for (const auto &op : operations)
            if (op["payload"]["uuid"] == "refusee")
                return ReponseEssai::json(422, erreur("Lot invalide"));
        return std::nullopt;
    };
    // Here the request itself succeeds with a 200, and the refusal is given operation by
    // operation. Both ways of refusing must lead to the same verdict on the run.
    const Reponse rejetee = [](const Json &operations) -> std::optional<ReponseEssai> {
        Json resultats = Json::array();
        for (const auto &op : operations)
            resultats.push_back({{"op_uuid", op["op_uuid"]},
                                 {"statut", op["payload"]["uuid"] == "refusee" ? "rejetee" : "ok"}});
        return ReponseEssai::json(200, {{"resultats", resultats}});
    };
    struct Cas
    {
        const char *nom;
        Reponse reponse;
        int refusees;
        bool uneAutreConfirmee;
        bool succes;
    };
    // With two marked operations, the batch gets a 422, then each gets its own once alone: both
    // are refused, none is confirmed, and the run is not a success. One confirmed operation is
    // enough to change that.
    const Cas cas[] = {
        {"422 sur l'opération seule", refusee422, 1, false, false},
        // The batch is split, then each is refused alone.
        {"422 sur chacune de deux", refusee422, 2, false, false},
        {"rejetée dans la réponse", rejetee, 1, false, false},
        {"422, une autre confirmée", refusee422, 1, true, true},
        {"rejetée, une autre confirmée", rejetee, 1, true, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
        std::vector<qint64> refusees;
        for (int i = 0; i < c.refusees; ++i)
            refusees.push_back(ajouterSimple("famille.modifier", {{"uuid", "refusee"}}));
        if (c.uneAutreConfirmee)
            ajouterSimple();
        requete = c.reponse;
        EXPECT_EQ(synchroniser(), c.succes);
        for (const qint64 id : refusees)
            EXPECT_EQ(operation(id).etat(), QStringLiteral("rejete"));
        // Refused operations no longer wait. An empty queue therefore does not prove that the run
        // succeeded.
        EXPECT_EQ(service->statut().enAttente, 0);
        // The outbox is emptied before each case, so the count covers this case only.
        EXPECT_EQ(service->statut().rejetees, c.refusees);
    }
}
