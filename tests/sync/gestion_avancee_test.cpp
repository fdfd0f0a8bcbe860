/*
 * Checks how GestionAvancee keeps server answers in the local database and adjusts them while
 * operations wait to be sent. A snapshot is split into one stored entry per page, under a key made
 * of the path and its query, holding a date `le` and the answer `donnees`. Queuing an operation
 * writes an outbox row, edits the stored answer it concerns and sets a refresh marker; the next
 * snapshot replaces the answers and applies the waiting operations again. The fixtures build on
 * one another: the database and clock first, then numbered operation ids, then helpers for stored
 * answers, then local products and stores. Two tests need no database, since they check the static
 * functions that turn a path into an operation or a key.
 */
#include "data/app_database.h"
#include "gestion/types_operation.h"
#include "tests/support/app_temporaire.h"
#include "sync/gestion_avancee.h"
#include "sync/horodatage.h"

#include "tests/support/impression.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

class Instantane : public testing::Test
{
public:
    // The fixed id is enough here because storing a snapshot with an empty queue creates no
    // operation. The clock is read through the lambda at call time, so the expected dates can be
    // computed from the same `app.maintenant`.
    void memoriser(const Json &instantane)
    {
        GestionAvancee gestion(
            base, [this] { return app.maintenant; }, [] { return QStringLiteral("u"); });
        gestion.memoriserInstantane(instantane);
    }

    // Keeps two cases apart: no row gives nullopt, while a row whose text is not JSON makes the
    // parse throw. Callers that go straight to `->at(...)` need the key to exist.
    std::optional<Json> entree(const char *cle)
    {
        const auto valeur = base.lireEtat(QString::fromUtf8(cle));
        if (!valeur)
            return std::nullopt;
        return Json::parse(valeur->toStdString());
    }

    QStringList clesCache()
    {
        QStringList cles;
        // The prefix `cache.avance.` is exactly 13 characters long, so the two numbers in the
        // query must change with it. The expected lists rely on the sort order: `/` comes before
        // `?`, which puts `/budgets/b1?` ahead of `/budgets?annee=2026`.
        for (const auto &ligne : base.requeteSql(
                 QStringLiteral("SELECT cle FROM sync_etats WHERE substr(cle, 1, 13) = 'cache.avance.' ORDER BY cle")))
            cles.append(std::get<QString>(ligne.valeurs().at(0)));
        return cles;
    }

    // Must stay declared before `base`, because members are initialised in declaration order and
    // the reference is taken from this object.
    AppTemporaire app;
    AppDatabase &base = app.base();
};

// In these brace lists the outer pair after "lignes" makes an array, the next one an object, and
// the inner ones its members. Dropping a level would turn the one-line array into a plain object.
const Json transfert = {{"uuid", "t1"}, {"numero", "TR-1"}, {"lignes", {{{"produit_uuid", "p1"}, {"quantite", 2}}}}};

} // namespace

// Ten entries come out of eight sections, because transfers and budgets also yield one entry per
// detailed element. `b2` has no "detail", so it stays in the list but gets no entry of its own.
// The year in the snapshot ends up in the budgets key, as `annee=2026`.
TEST_F(Instantane, chaqueSectionDevientLaReponseMemoriseeDeSaPage)
{
    // Set beforehand so that the last check of the test proves the snapshot clears the marker,
    // rather than finding it unset.
    base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QStringLiteral("1"));
    memoriser({{"genere_le", "2026-03-29T09:30:00"},
               {"annee", 2026},
               {"notifications", {{"non_lues", 1}}},
               {"mes_autorisations", {{"autorisations", Json::array()}}},
               {"reserve", {{"demandes", Json::array()}}},
               {"audit", {{"lignes", Json::array()}}},
               {"transferts", {{"transferts", {transfert}}, {"peut_gerer", true}}},
               {"budgets", {{"budgets", {{{"uuid", "b1"}, {"detail", {{"lignes", 3}}}}, {{"uuid", "b2"}}}}}},
               {"projets", {{"projets", Json::array()}}},
               {"regularisations", {{"regularisations", Json::array()}}}});

    EXPECT_EQ(clesCache(),
              QStringList({"cache.avance./budgets/b1?", "cache.avance./budgets?annee=2026",
                           "cache.avance./gestion/audit?", "cache.avance./gestion/projets?",
                           "cache.avance./notifications?", "cache.avance./regularisations-cloture?statut=demandee",
                           "cache.avance./reserve/mes-autorisations?", "cache.avance./reserve?",
                           "cache.avance./transferts/t1?", "cache.avance./transferts?"}));
    // The date comes from the snapshot's `genere_le`, rewritten with milliseconds: 09:30:00
    // becomes 09:30:00.000.
    EXPECT_EQ(entree("cache.avance./notifications?"),
              Json({{"le", "2026-03-29T09:30:00.000"}, {"donnees", {{"non_lues", 1}}}}));
    // The list carries the transfer without its lines; the full transfer goes to the detail entry,
    // along with a copy of the list's `peut_gerer`.
    Json liste = transfert;
    liste.erase("lignes");
    EXPECT_EQ(entree("cache.avance./transferts?")->at("donnees"),
              Json({{"transferts", {liste}}, {"peut_gerer", true}}));
    EXPECT_EQ(entree("cache.avance./transferts/t1?")->at("donnees"),
              Json({{"transfert", transfert}, {"peut_gerer", true}}));
    // The "detail" member is taken out of `b1` in the list and becomes the whole answer of
    // `/budgets/b1?`.
    EXPECT_EQ(entree("cache.avance./budgets?annee=2026")->at("donnees"),
              Json({{"budgets", {{{"uuid", "b1"}}, {{"uuid", "b2"}}}}}));
    EXPECT_EQ(entree("cache.avance./budgets/b1?")->at("donnees"), Json({{"lignes", 3}}));
    // This date is the device clock at the time of storing, unlike the entries' `le`, which
    // follows the server's `genere_le`.
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.instantane_le")), horodatageLocal(app.maintenant));
    // The marker is emptied, not deleted: a missing row would read as nullopt, which does not
    // equal an empty QString.
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), QString());
}

// A section that is missing, or is not an object as "reserve" is here, removes its page's entries
// whatever their query or year, and the details below it for transfers and budgets.
// `/reserve/mes-autorisations?` begins with the same path as `/reserve?` but belongs to another
// section, so clearing the reserve must leave it alone.
TEST_F(Instantane, uneSectionAbsenteEffaceSesEntreesSansToucherAuxChemnsPlusLongs)
{
    for (const char *cle :
         {"cache.avance./reserve?", "cache.avance./reserve?page=2", "cache.avance./reserve/mes-autorisations?",
          "cache.avance./transferts?", "cache.avance./transferts/t9?", "cache.avance./budgets?annee=2025",
          "cache.avance./budgets/b9?", "cache.avance./regularisations-cloture?statut=demandee"})
        base.ecrireEtat(QString::fromUtf8(cle), QStringLiteral("{}"));
    memoriser({{"mes_autorisations", {{"autorisations", Json::array()}}}, {"reserve", "pas un objet"}});

    EXPECT_EQ(clesCache(), QStringList({"cache.avance./reserve/mes-autorisations?"}));
    // Without `genere_le` the entry takes the device clock as its date. Finding `le` at all also
    // proves the entry was rewritten, since the one put there before was `{}`.
    EXPECT_EQ(entree("cache.avance./reserve/mes-autorisations?")->at("le"),
              horodatageLocal(app.maintenant).toStdString());
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.instantane_le")), horodatageLocal(app.maintenant));
}

// Storing a snapshot is all or nothing. The notifications section is valid, yet it leaves no entry
// because the number 1 in the transfers list is not an object and makes the call throw. The old
// transfers entry survives, no snapshot date appears and the refresh marker stays at "1", so a
// refresh is still due.
TEST_F(Instantane, unElementIlisibleNeLaisseRienEcrit)
{
    base.ecrireEtat(QStringLiteral("cache.avance./transferts?"), QStringLiteral("{}"));
    base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QStringLiteral("1"));
    EXPECT_ANY_THROW(memoriser({{"notifications", Json::object()}, {"transferts", {{"transferts", {1}}}}}));
    EXPECT_EQ(clesCache(), QStringList({"cache.avance./transferts?"}));
    EXPECT_FALSE(base.lireEtat(QStringLiteral("gestion.instantane_le")));
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), QStringLiteral("1"));
}

namespace {

const char *cleDemandees = "cache.avance./regularisations-cloture?statut=demandee";

// Builds the answer of the requests page in the same shape as the server section, so one helper
// serves for the snapshot, the stored copy and the expected result. Passing the same uuid twice
// gives two elements.
Json listeDemandees(std::initializer_list<const char *> uuids)
{
    Json demandes = Json::array();
    for (const char *uuid : uuids)
        demandes.push_back({{"uuid", uuid}, {"motif", "Recompte"}});
    return {{"regularisations", demandes}};
}

// Adds the queue to the snapshot fixture. A new GestionAvancee is built at each call, so what one
// call leaves for the next has to pass through the database; only the id counter lives in the
// fixture.
struct FileDecisions : Instantane
{
    GestionAvancee gestion()
    {
        // The counter is raised before use, so the first queued operation is `op-1`, the second
        // `op-2`. Tests that change a row by `op_uuid` depend on this numbering and on the order
        // of their calls to `enfiler`.
        return GestionAvancee(
            base, [this] { return app.maintenant; }, [this] { return QStringLiteral("op-%1").arg(++uuids); });
    }
    Json demandeesEnCache() { return entree(cleDemandees)->at("donnees"); }
    std::vector<OutboxOp> operations()
    {
        // Sorted by row id, which gives the operations in the order they were queued.
        return base.selectionner(base.outboxOps(), {.ordre = {base.outboxOps().id().croissant()}});
    }

    int uuids = 0;
};

} // namespace

TEST(OperationPour, chaqueCheminDeLaFileDonneSonTypeEtSonPayload)
{
    // One request and the operation expected from it. When `type` is null the payload is not
    // looked at.
    struct Cas
    {
        const char *nom;
        const char *chemin;
        std::optional<Json> corps;
        // None: sent directly, never queued.
        const char *type;
        Json payload;
    };
    // The rows fix which body members reach the payload. A decision's `motif` is dropped when
    // absent, null or "", but kept for spaces or the number 12. `forcer` passes only as the
    // boolean true, not false or the text "true". `recues` passes only as an object. A
    // cancellation carries `motif` even without a body, then as "". A missing `decision` or
    // `action` becomes null instead of blocking the operation. Other body members, such as `x` on
    // a notification, are left out.
    const Cas cas[] = {
        {"approbation", "/regularisations-cloture/r-1/decision", Json{{"decision", "approuver"}},
         "regularisation.decision", {{"uuid", "r-1"}, {"decision", "approuver"}}},
        {"refus avec motif", "/regularisations-cloture/r-1/decision", Json{{"decision", "refuser"}, {"motif", "Faux"}},
         "regularisation.decision", {{"uuid", "r-1"}, {"decision", "refuser"}, {"motif", "Faux"}}},
        // An empty reason is not carried.
        {"motif vide", "/regularisations-cloture/r-1/decision", Json{{"decision", "refuser"}, {"motif", ""}},
         "regularisation.decision", {{"uuid", "r-1"}, {"decision", "refuser"}}},
        {"sans corps", "/regularisations-cloture/r-1/decision", std::nullopt, "regularisation.decision",
         {{"uuid", "r-1"}, {"decision", nullptr}}},
        {"segment de plus", "/regularisations-cloture/r-1/x/decision", Json::object(), nullptr, nullptr},
        {"suffixe", "/regularisations-cloture/r-1/decision/", Json::object(), nullptr, nullptr},
        {"sans uuid", "/regularisations-cloture//decision", Json::object(), nullptr, nullptr},
        {"autre chemin", "/reserve/demandes", Json::object(), nullptr, nullptr},

        {"tout lire", "/notifications/tout-lire", std::nullopt, "notification.tout_lire", {{"tout", true}}},
        {"lire une", "/notifications/n-7/lire", Json{{"x", 1}}, "notification.lire", {{"uuid", "n-7"}}},
        {"lire sans uuid", "/notifications//lire", std::nullopt, nullptr, nullptr},
        // The reason counts as soon as its text is not empty, spaces included.
        {"budget avec motif d'espaces", "/budgets/b-1/decision", Json{{"action", "refuser"}, {"motif", "  "}},
         "budget.decision", {{"uuid", "b-1"}, {"action", "refuser"}, {"motif", "  "}}},
        {"budget sans motif", "/budgets/b-1/decision", Json{{"action", "valider"}}, "budget.decision",
         {{"uuid", "b-1"}, {"action", "valider"}}},
        {"budget sans action, motif nul", "/budgets/b-1/decision", Json{{"motif", nullptr}}, "budget.decision",
         {{"uuid", "b-1"}, {"action", nullptr}}},
        {"motif numerique", "/budgets/b-1/decision", Json{{"action", "refuser"}, {"motif", 12}}, "budget.decision",
         {{"uuid", "b-1"}, {"action", "refuser"}, {"motif", 12}}},
        {"projet force", "/gestion/projets/p-1/decision",
         Json{{"action", "cloturer"}, {"forcer", true}, {"motif", "Fin"}}, "projet.decision",
         {{"uuid", "p-1"}, {"action", "cloturer"}, {"forcer", true}, {"motif", "Fin"}}},
        {"projet forcer faux", "/gestion/projets/p-1/decision", Json{{"action", "cloturer"}, {"forcer", false}},
         "projet.decision", {{"uuid", "p-1"}, {"action", "cloturer"}}},
        {"projet forcer en texte", "/gestion/projets/p-1/decision", Json{{"action", "x"}, {"forcer", "true"}},
         "projet.decision", {{"uuid", "p-1"}, {"action", "x"}}},
        {"envoi de transfert", "/transferts/t-1/envoyer", Json{{"motif", "x"}}, "transfert.envoyer",
         {{"uuid", "t-1"}}},
        {"annulation sans corps", "/transferts/t-1/annuler", std::nullopt, "transfert.annuler",
         {{"uuid", "t-1"}, {"motif", ""}}},
        {"annulation motivee", "/transferts/t-1/annuler", Json{{"motif", "Erreur"}}, "transfert.annuler",
         {{"uuid", "t-1"}, {"motif", "Erreur"}}},
        {"reception detaillee", "/transferts/t-1/recevoir", Json{{"recues", {{"p-1", 2.5}}}}, "transfert.recevoir",
         {{"uuid", "t-1"}, {"recues", {{"p-1", 2.5}}}}},
        {"reception en liste", "/transferts/t-1/recevoir", Json{{"recues", {1, 2}}}, "transfert.recevoir",
         {{"uuid", "t-1"}}},
        {"autre verbe", "/transferts/t-1/valider", Json::object(), nullptr, nullptr},
        // A transfer is only ever created through the queue, never by this table.
        {"creation", "/transferts", Json{{"lignes", Json::array()}}, nullptr, nullptr},
        {"rallonge de reserve", "/reserve/autorisations/a-1/rallonge", Json{{"quantite", 2}}, nullptr, nullptr},
        // The segment is taken as written, without decoding.
        {"segment encode", "/budgets/b%2F1/decision", Json{{"action", "valider"}}, "budget.decision",
         {{"uuid", "b%2F1"}, {"action", "valider"}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto operation = GestionAvancee::operationPour(QString::fromUtf8(c.chemin), c.corps);
        // A path outside the table must give no operation at all, so the checks on type and
        // payload below do not apply.
        if (!c.type) {
            EXPECT_EQ(operation, std::nullopt);
            continue;
        }
        ASSERT_TRUE(operation);
        EXPECT_EQ(operation->type, QString::fromLatin1(c.type));
        // Comparing the text also catches a difference in number form, such as 1 against 1.0,
        // which JSON equality would accept.
        EXPECT_EQ(operation->payload.dump(), c.payload.dump()) << "members and their order";
    }
}

// The `?` is present even with no query, so a null query and an empty one give the same key.
// Parameters are not sorted: `a=1&b=2` and `b=2&a=1` name two separate entries, so a reader has to
// pass them in the order used when writing. An empty value still leaves `page=`.
TEST(CleCache, leCheminPuisLaRequeteDansSonOrdreSansEncodage)
{
    struct Cas
    {
        const char *chemin;
        std::optional<Query> query;
        const char *cle;
    };
    const Cas cas[] = {
        {"/gestion/audit", std::nullopt, "cache.avance./gestion/audit?"},
        {"/transferts", Query(), "cache.avance./transferts?"},
        {"/budgets", Query{{"annee", "2026"}}, "cache.avance./budgets?annee=2026"},
        {"/x", Query{{"a", "1"}, {"b", "2"}}, "cache.avance./x?a=1&b=2"},
        {"/x", Query{{"b", "2"}, {"a", "1"}}, "cache.avance./x?b=2&a=1"},
        {"/gestion/audit", Query{{"q", "café & thé"}, {"page", ""}}, "cache.avance./gestion/audit?q=café & thé&page="},
        {"/budgets/b-1", std::nullopt, "cache.avance./budgets/b-1?"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.cle);
        EXPECT_EQ(GestionAvancee::cle(QString::fromUtf8(c.chemin), c.query), QString::fromUtf8(c.cle));
    }
}

// Queuing has three effects to keep together: the stored list loses the decided request, the
// outbox gains a row in state `en_attente`, and the refresh marker becomes "1". The list keeps its
// 09:00 date, because it is still the server's answer of that time, only edited locally.
TEST_F(FileDecisions, uneDecisionEnFileRetireLaDemandeDeLaListeGardeEtDemandeUnInstantane)
{
    base.ecrireEtat(QString::fromUtf8(cleDemandees),
                    QString::fromStdString(Json({{"le", "2026-03-29T09:00:00.000"},
                                                 {"donnees", listeDemandees({"r-1", "r-2"})}})
                                               .dump()));
    EXPECT_FALSE(gestion().fileOccupee());
    gestion().enfiler({.type = types_operation::regularisation_decision,
                       .payload = {{"uuid", "r-1"}, {"decision", "approuver"}}});

    EXPECT_EQ(demandeesEnCache(), listeDemandees({"r-2"}));
    EXPECT_EQ(entree(cleDemandees)->at("le"), "2026-03-29T09:00:00.000");
    const auto file = operations();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].opUuid(), QStringLiteral("op-1"));
    EXPECT_EQ(file[0].type(), QStringLiteral("regularisation.decision"));
    EXPECT_EQ(Json::parse(file[0].payload().toStdString()), Json({{"uuid", "r-1"}, {"decision", "approuver"}}));
    EXPECT_EQ(file[0].etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), QStringLiteral("1"));
    EXPECT_TRUE(gestion().fileOccupee());

    // Without a cached list there is nothing to change, and the decision still waits.
    base.effacerEtats(QString::fromUtf8(cleDemandees));
    gestion().enfiler({.type = types_operation::regularisation_decision,
                       .payload = {{"uuid", "r-2"}, {"decision", "approuver"}}});
    EXPECT_FALSE(entree(cleDemandees));
    EXPECT_EQ(operations().size(), 2u);
}

// A snapshot may have been made before the server received a waiting decision, so it can still
// list that request. The test sends back r-1, r-2 and r-3: r-1 is filtered out because `op-1`
// still waits, while r-3 stays because `op-2` is confirmed and the server's word counts for it.
TEST_F(FileDecisions, unInstantaneFraisGardeHorsDeLaListeLesDemandesDecideesEnAttente)
{
    gestion().enfiler({.type = types_operation::regularisation_decision,
                       .payload = {{"uuid", "r-1"}, {"decision", "approuver"}}});
    gestion().enfiler({.type = types_operation::regularisation_decision,
                       .payload = {{"uuid", "r-3"}, {"decision", "refuser"}, {"motif", "Faux"}}});
    // Sent and confirmed: the server's snapshot already says what became of it.
    base.executerSql(QStringLiteral("UPDATE outbox_ops SET etat = 'confirme' WHERE op_uuid = 'op-2'"), {},
                     {QStringLiteral("outbox_ops")});

    gestion().memoriserInstantane({{"regularisations", listeDemandees({"r-1", "r-2", "r-3"})}});
    EXPECT_EQ(demandeesEnCache(), listeDemandees({"r-2", "r-3"}));
    // Storing a snapshot does not empty the queue: `op-1` still waits.
    EXPECT_TRUE(gestion().fileOccupee());
}

namespace {

// Different from the fixture's clock-based dates, so an effect that stamped the entry again would
// show up in the comparison.
const char *ancienLe = "2026-03-29T09:00:00.000";

struct EffetsFile : FileDecisions
{
    // Writes an entry directly in its stored form, a date and an answer, without going through a
    // snapshot or the queue.
    void garder(const char *cle, const Json &donnees)
    {
        base.ecrireEtat(QString::fromUtf8(cle),
                        QString::fromStdString(Json({{"le", ancienLe}, {"donnees", donnees}}).dump()));
    }
    Json donnees(const char *cle) { return entree(cle)->at("donnees"); }
};

// `n2` has no `lu` member and counts as unread, which is why `non_lues` is 2: n1 and n2.
const Json notifications = {{"notifications",
                             {{{"uuid", "n1"}, {"lu", false}}, {{"uuid", "n2"}}, {{"uuid", "n3"}, {"lu", true}}}},
                            {"non_lues", 2}};
const Json budget = {{"budget", {{"uuid", "b1"}, {"statut", "soumis"}}}, {"actions", {{"valider", "Valider"}}}};
const Json projets = {{"projets",
                       {{{"uuid", "p1"}, {"actions", {{"cloturer", true}}}},
                        {{"uuid", "p2"}, {"actions", {{"cloturer", true}}}}}}};
const Json detailTransfert = {{"transfert", {{"uuid", "t1"}, {"statut", "envoye"}}}, {"peut_gerer", true}};

} // namespace

// `appliquerEffet` is called directly, so nothing is queued and only the edit of the stored answer
// is seen. Each effect must change its own page, leave the entry's date alone and spare the detail
// of another transfer, `t2`.
TEST_F(EffetsFile, chaqueTypeModifieSaReponseGardeeEtGardeSaDate)
{
    struct Cas
    {
        const char *type;
        Json payload;
        const char *cle;
        Json avant;
        Json apres;
    };
    // Marking n1 leaves n2 as the single unread one, so the count goes from 2 to 1.
    Json lueN1 = notifications;
    lueN1["notifications"][0]["lu"] = true;
    lueN1["non_lues"] = 1;
    Json toutesLues = notifications;
    for (Json &n : toutesLues["notifications"])
        n["lu"] = true;
    toutesLues["non_lues"] = 0;
    // Emptying `actions` removes the choices already made use of, and `_en_attente` marks the
    // answer as changed locally. A project decision empties the actions of that project alone and
    // adds no such mark.
    Json budgetDecide = budget;
    budgetDecide["actions"] = Json::object();
    budgetDecide["_en_attente"] = true;
    Json projetDecide = projets;
    projetDecide["projets"][0]["actions"] = Json::object();
    Json transfertEnAttente = detailTransfert;
    transfertEnAttente["peut_gerer"] = false;
    transfertEnAttente["_en_attente"] = true;

    // Among the less plain rows: a stored count of 5 falls back to 2, as the list has two unread
    // elements; marking everything read on an empty answer sets the count without inventing a
    // list; a request listed twice is removed twice; a project answer without "projets" is left as
    // it is; and a type foreign to these pages, `vente.creer`, changes nothing even though its
    // uuid matches the transfer.
    const Cas cas[] = {
        {"notification.lire", {{"uuid", "n1"}}, "cache.avance./notifications?", notifications, lueN1},
        // An unknown one marks nothing; the count is made again from the list.
        {"notification.lire", {{"uuid", "n9"}}, "cache.avance./notifications?",
         Json({{"notifications", notifications["notifications"]}, {"non_lues", 5}}), notifications},
        {"notification.tout_lire", {{"tout", true}}, "cache.avance./notifications?", notifications, toutesLues},
        {"notification.tout_lire", {{"tout", true}}, "cache.avance./notifications?", Json::object(),
         Json({{"non_lues", 0}})},
        {"budget.decision", {{"uuid", "b1"}, {"action", "valider"}}, "cache.avance./budgets/b1?", budget,
         budgetDecide},
        {"projet.decision", {{"uuid", "p1"}, {"action", "cloturer"}}, "cache.avance./gestion/projets?", projets,
         projetDecide},
        {"projet.decision", {{"uuid", "p1"}}, "cache.avance./gestion/projets?", Json({{"autre", 1}}),
         Json({{"autre", 1}})},
        {"regularisation.decision", {{"uuid", "r-1"}, {"decision", "approuver"}}, cleDemandees,
         listeDemandees({"r-1", "r-2", "r-1"}), listeDemandees({"r-2"})},
        {"transfert.envoyer", {{"uuid", "t1"}}, "cache.avance./transferts/t1?", detailTransfert, transfertEnAttente},
        {"transfert.recevoir", {{"uuid", "t1"}, {"recues", {{"p1", 1}}}}, "cache.avance./transferts/t1?",
         detailTransfert, transfertEnAttente},
        {"transfert.annuler", {{"uuid", "t1"}, {"motif", ""}}, "cache.avance./transferts/t1?", detailTransfert,
         transfertEnAttente},
        {"vente.creer", {{"uuid", "t1"}}, "cache.avance./transferts/t1?", detailTransfert, detailTransfert},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(std::string(c.type) + " " + c.payload.dump());
        base.effacerEtats(QStringLiteral("cache.avance."));
        garder(c.cle, c.avant);
        // The other pages' copies stay as they are.
        garder("cache.avance./transferts/t2?", detailTransfert);
        const TypeOperation type = TypeOperation::lire(QString::fromLatin1(c.type)).value();
        gestion().appliquerEffet({.type = type, .payload = c.payload});
        EXPECT_EQ(donnees(c.cle), c.apres);
        EXPECT_EQ(entree(c.cle)->at("le"), ancienLe);
        EXPECT_EQ(donnees("cache.avance./transferts/t2?"), detailTransfert);
    }
}

// An effect edits what was read before and does not make up an answer from nothing, otherwise a
// page would show a partial copy as if the server had sent it. `transfert.creer` is not in this
// list because it does create entries.
TEST_F(EffetsFile, uneReponseJamaisLueNEstPasCreeeParUnEffet)
{
    for (const char *type : {"notification.lire", "notification.tout_lire", "budget.decision", "projet.decision",
                             "regularisation.decision", "transfert.envoyer", "transfert.recevoir",
                             "transfert.annuler"}) {
        SCOPED_TRACE(type);
        const TypeOperation lu = TypeOperation::lire(QString::fromLatin1(type)).value();
        gestion().appliquerEffet({.type = lu, .payload = {{"uuid", "x1"}}});
        EXPECT_EQ(clesCache(), QStringList());
    }
    // A copy that cannot be read is left for the next read to replace.
    base.ecrireEtat(QStringLiteral("cache.avance./budgets/x1?"), QStringLiteral("pas du JSON"));
    gestion().appliquerEffet({.type = types_operation::budget_decision, .payload = {{"uuid", "x1"}}});
    EXPECT_EQ(base.lireEtat(QStringLiteral("cache.avance./budgets/x1?")), QStringLiteral("pas du JSON"));
}

namespace {

// Mixes known and unknown references: `m-1` and `p-riz` exist in the local tables, `m-absent` and
// `p-absent` do not. The second quantity is text, to check that it is converted to a number.
const Json creation = {{"uuid", "t-new"},
                       {"source_uuid", "m-1"},
                       {"destination_uuid", "m-absent"},
                       {"motif", "Réassort"},
                       {"lignes",
                        {{{"produit_uuid", "p-riz"}, {"quantite", 2.5}}, {{"produit_uuid", "p-absent"}, {"quantite", "3"}}}}};

// Fills in the local names needed to show a transfer the server has not numbered yet. The payload
// holds uuids only, so the names have to come from these tables.
struct TransfertCree : EffetsFile
{
    TransfertCree()
    {
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QStringLiteral("p-riz"), QStringLiteral("Riz 5 kg")));
        base.inserer(base.magasinsLocaux(),
                     MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Boutique Plateau")));
    }
    void creer(const Json &payload) { gestion().appliquerEffet({.type = types_operation::transfert_creer, .payload = payload}); }
    std::string maintenant() const { return horodatageLocal(app.maintenant).toStdString(); }
};

} // namespace

// The new transfer goes before `t-1`, and the list's other members, such as `page`, are kept. Its
// detail takes `peut_gerer` from the stored list, false here, and is marked as waiting.
TEST_F(TransfertCree, leTransfertCreeSeMontreEnTeteDeListeEtDansSonDetail)
{
    garder("cache.avance./transferts?", {{"transferts", {{{"uuid", "t-1"}, {"numero", "TR-1"}}}},
                                         {"peut_gerer", false},
                                         {"page", 1}});
    creer(creation);

    // An unknown store shows as "Magasin", and the number stays "Nouveau" until the server gives
    // one. This local variable hides the file-level `transfert` within the test.
    const Json transfert = {{"uuid", "t-new"},
                            {"numero", "Nouveau"},
                            {"source", "Boutique Plateau"},
                            {"destination", "Magasin"},
                            {"statut", "en_attente_envoi"},
                            {"statut_libelle", "En attente d'envoi"},
                            {"motif", "Réassort"},
                            {"date", maintenant()}};
    Json detail = transfert;
    // An unknown product is shown as "Produit", and the text "3" becomes 3.0. The comparison by
    // `dump` below tells 3.0 from 3. `recue` is null since nothing has been received.
    detail["lignes"] = {{{"produit_uuid", "p-riz"}, {"produit", "Riz 5 kg"}, {"quantite", 2.5}, {"recue", nullptr}},
                        {{"produit_uuid", "p-absent"}, {"produit", "Produit"}, {"quantite", 3.0}, {"recue", nullptr}}};
    EXPECT_EQ(donnees("cache.avance./transferts/t-new?").dump(),
              Json({{"transfert", detail}, {"peut_gerer", false}, {"_en_attente", true}}).dump());
    EXPECT_EQ(donnees("cache.avance./transferts?").dump(),
              Json({{"transferts", {transfert, {{"uuid", "t-1"}, {"numero", "TR-1"}}}}, {"peut_gerer", false}, {"page", 1}})
                  .dump());
    // Called without arguments, `lireMemorise` returns the answer part of the plain transfers
    // list, without its date.
    EXPECT_EQ(gestion().lireMemorise(), donnees("cache.avance./transferts?"));
}

// With no stored list, one is created holding the new transfer, with `peut_gerer` true. A store
// uuid that is missing or empty stands for "Stock central", unlike an unknown uuid, which gives
// "Magasin".
TEST_F(TransfertCree, sansListeGardeeElleEstCreeeEtUnTransfertDejaListeNEstPasDouble)
{
    Json sansSource = creation;
    sansSource.erase("source_uuid");
    sansSource["destination_uuid"] = "";
    sansSource.erase("motif");
    sansSource.erase("lignes");
    EXPECT_EQ(gestion().lireMemorise(), std::nullopt);
    creer(sansSource);
    const Json liste = donnees("cache.avance./transferts?");
    ASSERT_EQ(liste.at("transferts").size(), 1u);
    EXPECT_EQ(liste.at("peut_gerer"), true);
    const Json &cree = liste.at("transferts").at(0);
    EXPECT_EQ(cree.at("source"), "Stock central");
    EXPECT_EQ(cree.at("destination"), "Stock central");
    EXPECT_EQ(cree.at("motif"), nullptr);
    EXPECT_EQ(donnees("cache.avance./transferts/t-new?").at("transfert").at("lignes"), Json::array());

    // The server already lists this uuid under its own number, so TR-9 must stay and no second
    // line may be added. The missing `peut_gerer` is filled in with true.
    garder("cache.avance./transferts?", {{"transferts", {{{"uuid", "t-new"}, {"numero", "TR-9"}}}}});
    creer(creation);
    EXPECT_EQ(donnees("cache.avance./transferts?"),
              Json({{"transferts", {{{"uuid", "t-new"}, {"numero", "TR-9"}}}}, {"peut_gerer", true}}));
}

// Covers the replay over a snapshot: operations still waiting are applied again, in queue order,
// to the entries just written. Without it the refresh would undo on screen what the user has done
// but not yet sent.
TEST_F(TransfertCree, unInstantaneFraisRemontreLesOperationsEnAttenteDansLOrdre)
{
    gestion().enfiler({.type = types_operation::budget_decision, .payload = {{"uuid", "b1"}, {"action", "valider"}}});
    gestion().enfiler({.type = types_operation::transfert_creer, .payload = creation});
    gestion().enfiler({.type = types_operation::notification_lire, .payload = {{"uuid", "n1"}}});
    gestion().enfiler({.type = types_operation::notification_lire, .payload = {{"uuid", "n2"}}});
    // Confirmed by the server: its snapshot already holds it.
    base.executerSql(QStringLiteral("UPDATE outbox_ops SET etat = 'confirme' WHERE op_uuid = 'op-4'"), {},
                     {QStringLiteral("outbox_ops")});

    gestion().memoriserInstantane({{"genere_le", "2026-03-29T09:45:00"},
                                   {"annee", 2026},
                                   {"notifications", notifications},
                                   {"transferts", {{"transferts", {{{"uuid", "t-1"}, {"lignes", Json::array()}}}},
                                                   {"peut_gerer", true}}},
                                   {"budgets", {{"budgets", {{{"uuid", "b1"}, {"detail", budget}}}}}}});

    Json budgetDecide = budget;
    budgetDecide["actions"] = Json::object();
    budgetDecide["_en_attente"] = true;
    EXPECT_EQ(donnees("cache.avance./budgets/b1?"), budgetDecide);
    const Json transferts = donnees("cache.avance./transferts?").at("transferts");
    ASSERT_EQ(transferts.size(), 2u);
    EXPECT_EQ(transferts[0].at("uuid"), "t-new");
    EXPECT_EQ(transferts[0].at("numero"), "Nouveau");
    EXPECT_EQ(transferts[1], Json({{"uuid", "t-1"}}));
    EXPECT_EQ(donnees("cache.avance./transferts/t-new?").at("_en_attente"), true);
    EXPECT_EQ(donnees("cache.avance./transferts/t-1?").at("peut_gerer"), true);
    // n1 is marked again from `op-3`, n3 was already read and n2 stays unread because `op-4` is
    // confirmed, so the count is 1. The replay leaves the snapshot's own date on the entry.
    const Json lues = donnees("cache.avance./notifications?");
    EXPECT_EQ(lues.at("notifications")[0].at("lu"), true);
    EXPECT_FALSE(lues.at("notifications")[1].contains("lu")) << "its operation is confirmed, not applied again";
    EXPECT_EQ(lues.at("non_lues"), 1);
    EXPECT_EQ(entree("cache.avance./notifications?")->at("le"), "2026-03-29T09:45:00.000");

    // The server lists it now: it is not shown twice.
    gestion().memoriserInstantane(
        {{"transferts", {{"transferts", {{{"uuid", "t-new"}, {"numero", "TR-2"}, {"lignes", Json::array()}}}}}}});
    EXPECT_EQ(donnees("cache.avance./transferts?").at("transferts"), Json({{{"uuid", "t-new"}, {"numero", "TR-2"}}}));
}

// The payload `[1]` is valid JSON but not an object, so replaying it throws. The sections were to
// be replaced in the same step, so the failure must undo them as well.
TEST_F(TransfertCree, uneOperationEnAttenteIlisibleAnnuleToutLInstantane)
{
    garder("cache.avance./notifications?", notifications);
    gestion().enfiler({.type = types_operation::notification_lire, .payload = {{"uuid", "n1"}}});
    base.executerSql(QStringLiteral("UPDATE outbox_ops SET payload = '[1]' WHERE op_uuid = 'op-1'"), {},
                     {QStringLiteral("outbox_ops")});
    // Read after queuing, so the reference copy already has n1 marked as read; that local edit
    // must survive the failed snapshot.
    const auto avant = base.lireEtat(QStringLiteral("cache.avance./notifications?"));
    EXPECT_ANY_THROW(gestion().memoriserInstantane({{"notifications", {{"non_lues", 0}}}}));
    EXPECT_EQ(base.lireEtat(QStringLiteral("cache.avance./notifications?")), avant);
    // The marker was set by `enfiler` and must not be cleared by a snapshot that failed.
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), QStringLiteral("1"));
}
