/*
 * Checks how orders placed by customers are shown and decided on. Tests store the orders and
 * earlier decisions directly, then question the clients service, which shares the fixture's
 * database, clock and uuid queue. A decision travels through the outbox only: accepting or
 * refusing queues an operation, the order's row stays as it was, and the list joins the two by
 * reading undecided operations back. The feature also depends on stored state entries and on
 * rights, which the tables of cases reset before each check.
 */
#include "resto/commandes_clients.h"

#include "gestion/droits.h"
#include "tests/resto/banc_resto.h"
#include "tests/support/contenu_tables.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

namespace {

class CommandesClientsTest : public BancResto
{
public:
    void commandeClient(const QString &uuid, CommandesClientsLocalesCompanion champs = {})
    {
        base.inserer(base.commandesClientsLocales(), CommandesClientsLocalesCompanion::insert(uuid, std::move(champs)));
    }
    // Stores a decision as if it had been queued earlier. The payload is taken as raw text so that
    // broken JSON can be stored too, and the uuid comes from the same queue as the service's, so a
    // test that queues its own uuids must count these calls.
    void decision(const QString &type, const std::string &payload, OutboxOpEtat etat = OutboxOpEtat::en_attente)
    {
        base.inserer(base.outboxOps(), OutboxOpsCompanion::insert(uuidsPrevus.prochain(), type, QString::fromStdString(payload),
                                                                  app.maintenant, {.etat = texteDe(etat)}));
    }
    QDateTime jour(int decalage) const { return app.maintenant.addDays(decalage); }

    // Built after the BancResto part of the object, so base, app and uuidsPrevus already exist.
    // The clock lambda reads app.maintenant at each call rather than keeping a copy.
    CommandesClients clients{base, [this] { return app.maintenant; }, [this] { return uuidsPrevus.prochain(); }};
};

// Two conditions must hold together: tables_pull is a JSON array naming commandes_clients, and the
// history entry says "ok".
TEST_F(CommandesClientsTest, nApparaissentQueTireesDuServeurEtLeurHistoireChargee)
{
    struct Cas
    {
        std::optional<QString> tablesPull;
        std::optional<QString> historique;
        bool attendu;
    };
    // The first six cases keep the history at "ok" and spoil the list in turn: absent, empty, an
    // empty array, not JSON, an object instead of an array, an array without the name. The next
    // two keep a good list and spoil the history. Only the last has both.
    const Cas cas[] = {
        {std::nullopt, QStringLiteral("ok"), false},
        {QString(), QStringLiteral("ok"), false},
        {QStringLiteral("[]"), QStringLiteral("ok"), false},
        {QStringLiteral("pas du json"), QStringLiteral("ok"), false},
        {QStringLiteral(R"({"commandes_clients":true})"), QStringLiteral("ok"), false},
        {QStringLiteral(R"(["tables_resto","mandats_inventaire"])"), QStringLiteral("ok"), false},
        {QStringLiteral(R"(["tables_resto","commandes_clients"])"), std::nullopt, false},
        {QStringLiteral(R"(["tables_resto","commandes_clients"])"), QStringLiteral("en_cours"), false},
        {QStringLiteral(R"(["tables_resto","commandes_clients"])"), QStringLiteral("ok"), true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.tablesPull.value_or(QStringLiteral("(absent)")).toStdString() + " / "
                     + c.historique.value_or(QStringLiteral("(absent)")).toStdString());
        // All cases share one database, so both entries are cleared first; otherwise an "absent"
        // case would read the value left by the case before it.
        base.effacerEtats(QStringLiteral("tables_pull"));
        base.effacerEtats(QStringLiteral("historique.commandes_clients"));
        // A null optional leaves the entry missing, which is a different case from an entry
        // holding empty text.
        if (c.tablesPull)
            base.ecrireEtat(QStringLiteral("tables_pull"), *c.tablesPull);
        if (c.historique)
            base.ecrireEtat(QStringLiteral("historique.commandes_clients"), *c.historique);
        EXPECT_EQ(clients.disponible(), c.attendu);
    }
}

// One of the two restaurant sale rights is enough, and so is the system group flag with no right
// at all.
TEST_F(CommandesClientsTest, seulUnDroitDeVenteAuRestaurantOuLeGroupeSystemePermetDeDecider)
{
    struct Cas
    {
        QStringList codes;
        const char *groupeSysteme;
        bool attendu;
    };
    const Cas cas[] = {
        {{}, "0", false},
        // Seeing the orders is no right to decide on them.
        {{droits::commandes_clients_view, droits::tables_view}, "0", false},
        {{droits::resto_vente_create}, "0", true},
        {{droits::resto_caisse_operation}, "0", true},
        {{}, "1", true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.codes.join(u',').toStdString() + " / " + c.groupeSysteme);
        // Rights add up across cases unless they are removed; the group flag needs no clearing
        // because every case writes it.
        base.supprimerTout(base.droitsLocaux());
        accorder(c.codes);
        base.ecrireEtat(QStringLiteral("groupe_systeme"), QString::fromUtf8(c.groupeSysteme));
        EXPECT_EQ(clients.peutTraiter(), c.attendu);
    }
}

// Two sort keys are at work: orders still "nouvelle" come first whatever their age, then the
// newest date wins inside each group. An order without a date goes last in its group.
TEST_F(CommandesClientsTest, laListeMetLesNouvellesDAbordPuisLesPlusRecentesEtDecodeLesArticles)
{
    // The most recent order of all, yet it must come fourth because it is no longer new.
    commandeClient(QStringLiteral("acceptee-aujourdhui"), {.numero = QStringLiteral("CC-1"), .statut = QStringLiteral("acceptee"),
                                                           .creeLe = jour(0)});
    // No status is given here or for the other new orders: they rely on the stored default, which
    // reads back as "nouvelle".
    commandeClient(QStringLiteral("nouvelle-sans-date"), {.numero = QStringLiteral("CC-2")});
    commandeClient(QStringLiteral("nouvelle-hier"),
                   {.numero = QStringLiteral("CC-3"),
                    .canal = QStringLiteral("table"),
                    .tableNumero = QStringLiteral("12"),
                    .nomClient = QStringLiteral("Awa"),
                    .telephone = QStringLiteral("0700000000"),
                    .note = QStringLiteral("Sans piment"),
                    .lignesJson = QStringLiteral(
                        R"([{"libelle":"Pizza","quantite":2,"prix":"3500"},{"libelle":"Jus","quantite":1.9,"prix":1000},{"libelle":"Eau"}])"),
                    .totalMineur = 8000,
                    .creeLe = jour(-1)});
    commandeClient(QStringLiteral("nouvelle-avant-hier"), {.numero = QStringLiteral("CC-4"), .creeLe = jour(-2)});
    // The articles are a lone object where an array is expected, so they cannot be read even
    // though the JSON itself is valid.
    commandeClient(QStringLiteral("refusee-illisible"), {.numero = QStringLiteral("CC-5"),
                                                         .lignesJson = QStringLiteral(R"({"libelle":"Pizza"})"),
                                                         .statut = QStringLiteral("refusee"),
                                                         .creeLe = jour(-3)});
    // A pending refusal does not change the order's status, so this order keeps its place among
    // the new ones.
    decision(QStringLiteral("commandeclient.refuser"), R"({"commande_uuid":"nouvelle-avant-hier"})");

    const std::vector<CommandeClientVue> vues = clients.lister();
    QStringList ordre;
    for (const CommandeClientVue &vue : vues)
        ordre << vue.uuid;
    // New orders by date are -1 day, -2 days, then undated; the others follow with today before -3
    // days.
    EXPECT_EQ(ordre, QStringList({"nouvelle-hier", "nouvelle-avant-hier", "nouvelle-sans-date", "acceptee-aujourdhui",
                                  "refusee-illisible"}));

    const CommandeClientVue &hier = vues[0];
    EXPECT_EQ(hier.numero, QStringLiteral("CC-3"));
    EXPECT_EQ(hier.canal, QStringLiteral("table"));
    EXPECT_EQ(hier.tableNumero, QStringLiteral("12"));
    EXPECT_EQ(hier.nomClient, QStringLiteral("Awa"));
    EXPECT_EQ(hier.telephone, QStringLiteral("0700000000"));
    EXPECT_EQ(hier.note, QStringLiteral("Sans piment"));
    EXPECT_EQ(hier.totalMineur, 8000);
    EXPECT_EQ(hier.statut, QStringLiteral("nouvelle"));
    EXPECT_EQ(hier.creeLe, jour(-1));
    // Each article is label, quantity, unit price and total. The price "3500" is accepted as text
    // and gives 2 × 3 500 = 7 000; the quantity 1.9 is cut to 1, not rounded to 2, and gives 1
    // 000; the missing quantity and price of "Eau" count as 0.
    EXPECT_EQ(hier.lignes, (std::vector<LigneCommandeClient>{{"Pizza", 2, 3500, 7000}, {"Jus", 1, 1000, 1000}, {"Eau", 0, 0, 0}}));
    EXPECT_TRUE(hier.lignesLisibles);
    // No decision was queued for this order, in contrast to the next one, whose refusal is
    // reported without the "commandeclient." prefix.
    EXPECT_EQ(hier.decisionEnAttente, std::nullopt);
    EXPECT_EQ(vues[1].decisionEnAttente, QStringLiteral("refuser"));

    // Articles that do not read cost that order its articles only.
    EXPECT_FALSE(vues[4].lignesLisibles);
    EXPECT_TRUE(vues[4].lignes.empty());
    EXPECT_EQ(vues[4].numero, QStringLiteral("CC-5"));
}

// Builds the map from order uuid to decision out of the outbox alone: none of these uuids has a
// stored order.
TEST_F(CommandesClientsTest, lesDecisionsEnAttenteSontCellesQueLeServeurNAPasEncoreReglees)
{
    // Confirmed and rejected operations are settled, so neither order may appear in the result;
    // one marked for retry still counts as pending.
    decision(QStringLiteral("commandeclient.accepter"), R"({"commande_uuid":"envoyee"})", OutboxOpEtat::confirme);
    decision(QStringLiteral("commandeclient.refuser"), R"({"commande_uuid":"rejetee"})", OutboxOpEtat::rejete);
    decision(QStringLiteral("commandeclient.accepter"), R"({"commande_uuid":"a-reessayer"})", OutboxOpEtat::a_reessayer);
    // Two pending decisions on the same order: the later one, the refusal, must win.
    decision(QStringLiteral("commandeclient.accepter"), R"({"commande_uuid":"changee"})");
    decision(QStringLiteral("commandeclient.refuser"), R"({"commande_uuid":"changee"})");
    // The payload has the right shape but the operation is of another type, so it must be ignored.
    decision(QStringLiteral("mandat.decider"), R"({"commande_uuid":"autre-type"})");
    // An unreadable payload, or a uuid that is a number rather than text, is skipped; it must
    // neither throw nor hide the valid decisions around it.
    decision(QStringLiteral("commandeclient.accepter"), "pas du json");
    decision(QStringLiteral("commandeclient.accepter"), R"({"commande_uuid":12})");

    const QHash<QString, QString> attendu = {{QStringLiteral("a-reessayer"), QStringLiteral("accepter")},
                                             {QStringLiteral("changee"), QStringLiteral("refuser")}};
    EXPECT_EQ(clients.decisionsEnAttente(), attendu);
}

// Both entry points share the same checks, so each case expects the same refusal from accepter and
// refuser, with the outbox and the orders unchanged.
TEST_F(CommandesClientsTest, uneDecisionRefuseeNEcritRien)
{
    accorder({droits::resto_vente_create});
    commandeClient(QStringLiteral("deja-acceptee"), {.statut = QStringLiteral("acceptee")});
    // Still "nouvelle" in its row: only the decision queued just below stands in the way of a new
    // one.
    commandeClient(QStringLiteral("en-attente"));
    decision(QStringLiteral("commandeclient.accepter"), R"({"commande_uuid":"en-attente"})");
    commandeClient(QStringLiteral("nouvelle"));
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QString uuid;
        const char *code;
        const char *message;
    };
    // The first case names an order that could otherwise be decided on, so the refusal can come
    // only from the missing sale right. The others hold that right and fail on the order itself.
    const Cas cas[] = {
        {"sans droit de vente", {droits::commandes_clients_view, droits::tables_view}, QStringLiteral("nouvelle"),
         "droit_insuffisant", "Vous n'avez pas le droit de traiter les commandes clients."},
        {"inconnue", {droits::resto_vente_create}, QStringLiteral("inconnue"), "introuvable", "Commande introuvable."},
        {"déjà traitée", {droits::resto_vente_create}, QStringLiteral("deja-acceptee"), "commande_deja_traitee",
         "Cette commande a déjà été traitée."},
        {"décision en attente", {droits::resto_vente_create}, QStringLiteral("en-attente"), "decision_en_attente",
         "Une décision est déjà en attente d'envoi pour cette commande."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.droitsLocaux());
        accorder(c.droits);
        // Taken again for each case, after the setup writes, so that a difference can come only
        // from the two calls below.
        const std::string avant = contenuTables(base, base.outboxOps(), base.commandesClientsLocales());
        EXPECT_THAT([&] { clients.accepter(c.uuid); }, LeveRefus(c.code, c.message));
        EXPECT_THAT([&] { clients.refuser(c.uuid); }, LeveRefus(c.code, c.message));
        EXPECT_EQ(contenuTables(base, base.outboxOps(), base.commandesClientsLocales()), avant);
    }
}

// Follows the normal path from a new order to a queued decision, then reads it back through the
// list and the pending map.
TEST_F(CommandesClientsTest, accepterEtRefuserNeFontQueMettreLaDecisionEnFile)
{
    accorder({droits::resto_caisse_operation});
    commandeClient(QStringLiteral("cc-1"), {.numero = QStringLiteral("CC-1")});
    commandeClient(QStringLiteral("cc-2"), {.numero = QStringLiteral("CC-2")});
    const std::string commandesAvant = contenuTables(base, base.commandesClientsLocales());
    // Handed out in call order, so the acceptance gets op-1 and the refusal op-2.
    uuidsPrevus = {QStringLiteral("op-1"), QStringLiteral("op-2")};

    clients.accepter(QStringLiteral("cc-1"));
    clients.refuser(QStringLiteral("cc-2"));

    const std::vector<OutboxOp> ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    const std::pair<const char *, const char *> attendues[] = {{"commandeclient.accepter", "cc-1"},
                                                              {"commandeclient.refuser", "cc-2"}};
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        // The index starts at 0 and the uuids at 1: operation 0 must carry op-1.
        EXPECT_EQ(ops[i].opUuid(), QStringLiteral("op-%1").arg(i + 1));
        EXPECT_EQ(ops[i].type(), QString::fromUtf8(attendues[i].first));
        // Compared as whole text, so a further key in the payload would fail the test.
        EXPECT_EQ(ops[i].payload().toStdString(), Json({{"commande_uuid", attendues[i].second}}).dump());
        // No local row changes, so there is nothing to restore if the server rejects the decision.
        EXPECT_EQ(ops[i].annulation(), std::nullopt);
        EXPECT_EQ(ops[i].etat(), QStringLiteral("en_attente"));
        EXPECT_EQ(ops[i].creeLe(), app.maintenant);
    }
    // The orders wait for the server's version: their rows are untouched.
    EXPECT_EQ(contenuTables(base, base.commandesClientsLocales()), commandesAvant);
    // Read again through the service: the status stays "nouvelle" after both decisions, and only
    // the pending map below shows what was decided.
    const std::vector<CommandeClientVue> vues = clients.lister();
    ASSERT_EQ(vues.size(), 2u);
    for (const CommandeClientVue &vue : vues)
        EXPECT_EQ(vue.statut, QStringLiteral("nouvelle"));
    EXPECT_EQ(clients.decisionsEnAttente(),
              (QHash<QString, QString>{{QStringLiteral("cc-1"), QStringLiteral("accepter")},
                                       {QStringLiteral("cc-2"), QStringLiteral("refuser")}}));
}

} // namespace
