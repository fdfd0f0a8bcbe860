/*
 * Tests the kitchen side of a restaurant order: sending waiting lines as numbered batches, moving
 * the order through ready, served and to be paid, and printing the ticket of a batch. Three states
 * move together and are checked together: the order's kitchen status, the table's status, and the
 * batch, sent and served marks of each line. Tests either write a starting state straight into the
 * base or reach it through the service, then call one step and read everything back. Each accepted
 * sending or step queues one operation with an undo snapshot; a refused one must queue nothing.
 * The closing test plays a whole table, from the first product to the next guests.
 */
#include "tests/resto/banc_resto.h"

#include "data/resto/resto_commandes_etats.h"
#include "gestion/droits.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <map>
#include <string>

namespace {

using testing::IsEmpty;

// A dining room with two dishes, table 4 taken by order 17 of Awa, and the
// right to send to the kitchen.
class Cuisine : public BancResto
{
protected:
    void SetUp() override
    {
        accorder({droits::resto_vente_create});
        plat(QStringLiteral("p-poulet"), QStringLiteral("Poulet braisé"));
        plat(QStringLiteral("p-bissap"), QStringLiteral("Jus de bissap"));
        // The table starts as "occupee", the one status a sending turns into "en_preparation".
        table(QStringLiteral("t-4"), QStringLiteral("4"), QStringLiteral("occupee"));
        commande(QStringLiteral("c-1"), QStringLiteral("t-4"), QStringLiteral("encours"), {.numero = QStringLiteral("17"),
                                                                 .serveurNom = QStringLiteral("Awa")});
    }

    // A product of that label, priced 1500.
    void plat(const QString &uuid, const QString &libelle)
    {
        // The product is created with its price alone; the label, which the tickets print, is
        // written by the update that follows.
        produit(uuid, 1500);
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.libelle = libelle},
                         base.produitsLocaux().uuid().egal(uuid));
    }
    // Puts an order at a given kitchen stage by writing to the base, without the service's checks
    // and without queuing an operation. The default of 1 for dernierLot stands for an order
    // already sent once, so its next batch is number 2.
    void cuisine(const QString &commandeUuid, const std::optional<QString> &statut, qint64 dernierLot = 1)
    {
        base.mettreAJour(base.commandesRestoLocales(),
                         CommandesRestoLocalesCompanion{.statutCuisine = statut, .dernierLot = dernierLot},
                         base.commandesRestoLocales().uuid().egal(commandeUuid));
    }

    // The table must exist: the optional is dereferenced without a check.
    QString statutTable(const QString &uuid) { return tableLue(uuid)->statut(); }

    // Lot, sent, served of a line.
    std::tuple<std::optional<qint64>, bool, bool> cuisineDe(const QString &ligneUuid)
    {
        // The line must exist, as the result is dereferenced. A line not yet sent has an empty
        // batch, and sent does not imply served: the two marks change at different steps.
        const auto l = ligneLue(ligneUuid);
        return {l->lotCuisine(), l->envoye(), l->servie()};
    }
};

// Follows one order through two sendings and the final service. A batch takes only the lines still
// waiting, its number is the order's last one plus 1, and a line keeps the batch it first left
// with.
TEST_F(Cuisine, LesEnvoisNumerotentLesLotsEtNePrennentQueLesArticlesEnAttente)
{
    ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-poulet"), 2, 1500);
    ligne(QStringLiteral("l-2"), QStringLiteral("c-1"), QStringLiteral("p-bissap"), 1, 1500);
    // The bench's clock is set to a known time, because the ticket is stamped with it.
    app.maintenant = QDateTime(QDate(2026, 1, 5), QTime(9, 7));

    const std::optional<BonCuisine> premier = service.envoyerEnCuisine(QStringLiteral("c-1"));
    // The whole ticket is compared. The first batch is not an addition, so ajout is false; it
    // becomes true from batch 2.
    const BonCuisine attendu{.numero = QStringLiteral("17"),
                             .tableLibelle = QStringLiteral("Table 4"),
                             .numeroLot = 1,
                             .lignes = {{QStringLiteral("Poulet braisé"), 2}, {QStringLiteral("Jus de bissap"), 1}},
                             .serveurNom = QStringLiteral("Awa"),
                             .emisLe = app.maintenant,
                             .ajout = false};
    EXPECT_EQ(premier, attendu);
    EXPECT_EQ(cuisineDe(QStringLiteral("l-1")), std::make_tuple(std::optional<qint64>(1), true, false));
    EXPECT_EQ(cuisineDe(QStringLiteral("l-2")), std::make_tuple(std::optional<qint64>(1), true, false));
    // The order keeps the last number used, here going from 0 to 1, and the next sending counts
    // from it.
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->dernierLot(), 1);
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->statutCuisine(), QStringLiteral("en_preparation"));
    EXPECT_EQ(statutTable(QStringLiteral("t-4")), QStringLiteral("en_preparation"));
    // One operation covers the whole sending, although it changed two lines, the order and the
    // table.
    ASSERT_EQ(operations().size(), 1u);
    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.cuisine.envoyer"));
    // The payload names only the order, neither the batch nor its lines.
    EXPECT_EQ(payload(), R"({"commande_uuid":"c-1"})");
    // The lines sent, the order, the table, each as it was.
    EXPECT_EQ(annulation(),
              R"({"multi":[)"
              R"({"table":"commande_resto_lignes_locales","uuid":"l-1","ligne":{"uuid":"l-1","commandeUuid":"c-1",)"
              R"("produitUuid":"p-poulet","quantite":2,"prixUnitaireMineur":1500,"totalMineur":3000,"statut":"encours",)"
              R"("lotCuisine":null,"envoye":false,"servie":false,"motifAnnulation":null}},)"
              R"({"table":"commande_resto_lignes_locales","uuid":"l-2","ligne":{"uuid":"l-2","commandeUuid":"c-1",)"
              R"("produitUuid":"p-bissap","quantite":1,"prixUnitaireMineur":1500,"totalMineur":1500,"statut":"encours",)"
              R"("lotCuisine":null,"envoye":false,"servie":false,"motifAnnulation":null}},)"
              R"({"table":"commandes_resto_locales","uuid":"c-1","ligne":{"uuid":"c-1","numero":"17","tableUuid":"t-4",)"
              R"("typeVente":"sur_place","couverts":2,"serveurUuid":null,"serveurNom":"Awa","statut":"encours",)"
              R"("statutCuisine":null,"dernierLot":0,"totalMineur":0,"creeLe":null}},)"
              R"({"table":"tables_resto_locales","uuid":"t-4","ligne":{"uuid":"t-4","numeroTable":"4","nom":null,)"
              R"("capacite":1,"statut":"occupee","zone":null,"ordre":null,"type":"standard","estProtegee":false,)"
              R"("fusionneeAvecUuid":null}}]})");

    // Nothing left to send: no ticket, nothing queued.
    EXPECT_EQ(service.envoyerEnCuisine(QStringLiteral("c-1")), std::nullopt);
    // An empty sending must not use up a number either: the next real batch is 2, not 3.
    EXPECT_EQ(operations().size(), 1u);

    // A round added once the kitchen has the order ready.
    service.changerStatutCuisine(QStringLiteral("c-1"), QStringLiteral("pret"));
    // Dishes in the opposite order to the first batch, so that the second ticket shows it follows
    // its own lines.
    ligne(QStringLiteral("l-3"), QStringLiteral("c-1"), QStringLiteral("p-bissap"), 3, 1500);
    ligne(QStringLiteral("l-4"), QStringLiteral("c-1"), QStringLiteral("p-poulet"), 1, 1500);
    const std::optional<BonCuisine> second = service.envoyerEnCuisine(QStringLiteral("c-1"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->numeroLot, 2);
    EXPECT_TRUE(second->ajout);
    EXPECT_EQ(second->lignes, (std::vector<BonCuisine::Ligne>{{QStringLiteral("Jus de bissap"), 3},
                                                               {QStringLiteral("Poulet braisé"), 1}}));
    // The new batch does not renumber lines already sent: l-1 stays in batch 1 while l-3 gets 2.
    EXPECT_EQ(cuisineDe(QStringLiteral("l-1")), std::make_tuple(std::optional<qint64>(1), true, false));
    EXPECT_EQ(cuisineDe(QStringLiteral("l-3")), std::make_tuple(std::optional<qint64>(2), true, false));
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->dernierLot(), 2);
    // An addition does not take the order back to "en_preparation": order and table both stay
    // "prete", with new lines still to cook.
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->statutCuisine(), QStringLiteral("prete"));
    EXPECT_EQ(statutTable(QStringLiteral("t-4")), QStringLiteral("prete"));

    // Still "prete": not in preparation any more, but both batches can be served.
    EXPECT_THAT([&] { service.changerStatutCuisine(QStringLiteral("c-1"), QStringLiteral("pret")); },
                LeveRefus("commande_pas_en_preparation", "Cette commande n'est pas en préparation."));
    service.changerStatutCuisine(QStringLiteral("c-1"), QStringLiteral("servi"));
    // Serving the order marks the sent lines of both batches, including those sent after the order
    // was declared ready.
    for (const char *uuid : {"l-1", "l-2", "l-3", "l-4"})
        EXPECT_TRUE(ligneLue(QString::fromLatin1(uuid))->servie()) << uuid;
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->statutCuisine(), QStringLiteral("servie"));
    EXPECT_EQ(statutTable(QStringLiteral("t-4")), QStringLiteral("servie"));
}

// A sending sets the kitchen status only when the order has none yet, and moves the table only
// from "occupee". A reserved, inactive or already served table keeps its status, although the
// ticket is still issued.
TEST_F(Cuisine, UnEnvoiNeFaitPasserEnPreparationQuUneTableOccupee)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> table;
        // Empty for an order never sent; the sending then sets "en_preparation". A status already
        // there is kept.
        std::optional<QString> cuisineAvant;
        std::optional<QString> tableApres;
        QString cuisineApres;
    };
    const Cas cas[] = {
        {"table occupée", QStringLiteral("occupee"), std::nullopt, QStringLiteral("en_preparation"),
         QStringLiteral("en_preparation")},
        {"table réservée", QStringLiteral("reservee"), std::nullopt, QStringLiteral("reservee"),
         QStringLiteral("en_preparation")},
        {"table inactive", QStringLiteral("inactive"), std::nullopt, QStringLiteral("inactive"),
         QStringLiteral("en_preparation")},
        {"ajout à une commande servie", QStringLiteral("servie"), QStringLiteral("servie"), QStringLiteral("servie"),
         QStringLiteral("servie")},
        {"à emporter", std::nullopt, std::nullopt, std::nullopt, QStringLiteral("en_preparation")},
    };
    // All cases share one base, so this counter gives each its own order, table and line uuids.
    int n = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString id = QString::number(++n);
        std::optional<QString> tableUuid;
        if (c.table) {
            tableUuid = QStringLiteral("t-x") + id;
            table(*tableUuid, QStringLiteral("X") + id, *c.table);
        }
        commande(QStringLiteral("c-x") + id, tableUuid);
        // The last batch must agree with the stage: 0 if nothing was sent, 1 if the order already
        // went through the kitchen.
        cuisine(QStringLiteral("c-x") + id, c.cuisineAvant, c.cuisineAvant ? 1 : 0);
        // One waiting line in every case; without it the sending would return no ticket.
        ligne(QStringLiteral("l-x") + id, QStringLiteral("c-x") + id, QStringLiteral("p-poulet"), 1, 1500);
        const auto bon = service.envoyerEnCuisine(QStringLiteral("c-x") + id);
        ASSERT_TRUE(bon);
        // Counts on from the number set above: 0 gives batch 1, and 1 gives batch 2 for the
        // addition to a served order.
        EXPECT_EQ(bon->numeroLot, c.cuisineAvant ? 2 : 1);
        EXPECT_EQ(commandeLue(QStringLiteral("c-x") + id)->statutCuisine(), c.cuisineApres);
        if (tableUuid) {
            EXPECT_EQ(statutTable(*tableUuid), *c.tableApres);
        } else {
            // The last snapshot is the order's: a take-away order names no table.
            EXPECT_THAT(annulation(), testing::Not(testing::HasSubstr("tables_resto_locales")));
        }
    }
}

// Each step asks for a kitchen status: "pret" needs "en_preparation", "servi" accepts
// "en_preparation" or "prete", and "a_encaisser" needs "servie". The table follows only from a
// status that fits the step. For example, "pret" moves a table in preparation to "prete" but
// leaves one set back to "occupee" alone, while the order moves on in both cases.
TEST_F(Cuisine, LesEtapesDeLaCuisineSuiventLEtatDeLaCommandeEtDeSaTable)
{
    struct Cas
    {
        const char *nom;
        QString etape;
        std::optional<QString> cuisineAvant;
        // None: a take-away order.
        std::optional<QString> tableAvant;
        // Empty when the step passes.
        const char *refus;
        // After "a_encaisser" this is still "servie": that step shows on the table only and adds
        // no kitchen status.
        std::optional<QString> cuisineApres;
        std::optional<QString> tableApres;
        // Defaults to a running order, so only the case about a waiting order has to give it.
        QString statutCommande = QStringLiteral("encours");
    };
    const QString pret = QStringLiteral("pret"), servi = QStringLiteral("servi"),
                  aEncaisser = QStringLiteral("a_encaisser");
    const QString enPrep = QStringLiteral("en_preparation"), prete = QStringLiteral("prete"),
                  servie = QStringLiteral("servie");
    const char *pasEnPrep = "Cette commande n'est pas en préparation.";
    const char *pasPrete = "Cette commande n'est pas prête à être marquée servie.";
    const char *pasServie = "Cette commande n'est pas encore servie.";
    // Finds the code that goes with a refusal message. Keys are std::string, so they compare by
    // text and not by pointer, and at() throws if a new message is used in the cases without its
    // code here.
    const std::map<std::string, const char *> codes = {
        {pasEnPrep, "commande_pas_en_preparation"}, {pasPrete, "commande_pas_prete"}, {pasServie, "commande_pas_servie"}};
    // Steps are named differently from the states they lead to: "pret" gives "prete" and "servi"
    // gives "servie". "servi" may skip "pret" altogether, and it also closes a table that was
    // "partiellement_servie". A repeated step is refused, because the first one has already moved
    // the order out of the status it needs.
    const Cas cas[] = {
        {"prête", pret, enPrep, enPrep, "", prete, prete},
        {"prête, table remise occupée à la main", pret, enPrep, QStringLiteral("occupee"), "", prete,
         QStringLiteral("occupee")},
        {"prête en attente : l'état de la commande ne compte pas", pret, enPrep, enPrep, "", prete, prete,
         QStringLiteral("attente")},
        {"prête deux fois", pret, prete, prete, pasEnPrep, prete, prete},
        {"prête sans envoi", pret, std::nullopt, QStringLiteral("occupee"), pasEnPrep, std::nullopt,
         QStringLiteral("occupee")},
        {"servie en préparation", servi, enPrep, enPrep, "", servie, servie},
        {"servie après un service partiel", servi, prete, QStringLiteral("partiellement_servie"), "", servie, servie},
        {"servie à emporter", servi, prete, std::nullopt, "", servie, std::nullopt},
        {"servie deux fois", servi, servie, servie, pasPrete, servie, servie},
        {"à encaisser", aEncaisser, servie, servie, "", servie, QStringLiteral("a_encaisser")},
        {"à encaisser, table remise occupée", aEncaisser, servie, QStringLiteral("occupee"), "", servie,
         QStringLiteral("occupee")},
        {"à encaisser à emporter", aEncaisser, servie, std::nullopt, "", servie, std::nullopt},
        {"à encaisser avant le service", aEncaisser, prete, prete, pasServie, prete, prete},
    };
    int n = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString id = QString::number(++n);
        const QString commandeUuid = QStringLiteral("c-e") + id;
        std::optional<QString> tableUuid;
        if (c.tableAvant) {
            tableUuid = QStringLiteral("t-e") + id;
            table(*tableUuid, QStringLiteral("E") + id, *c.tableAvant);
        }
        commande(commandeUuid, tableUuid, c.statutCommande);
        // The last batch is 1 in every case, even with no kitchen status. "prête sans envoi" is
        // therefore refused on the status alone, although its line is marked as sent.
        cuisine(commandeUuid, c.cuisineAvant);
        // Already sent but not served, so that "servi" has a line to mark.
        ligne(QStringLiteral("l-e") + id, commandeUuid, QStringLiteral("p-poulet"), 1, 1500,
              {.lotCuisine = 1, .envoye = true});
        // Operations pile up from case to case, so each case compares with its own starting count.
        const size_t avant = operations().size();

        // Tests the first character: an empty text starts with the terminating zero, which means
        // that the step must pass.
        if (*c.refus) {
            EXPECT_THAT([&] { service.changerStatutCuisine(commandeUuid, c.etape); },
                        LeveRefus(codes.at(c.refus), c.refus));
            EXPECT_EQ(operations().size(), avant);
        } else {
            service.changerStatutCuisine(commandeUuid, c.etape);
            ASSERT_EQ(operations().size(), avant + 1);
            EXPECT_EQ(operations().back().type(), QStringLiteral("resto.cuisine.statut"));
            // The payload carries the step asked for, such as "pret", and not the resulting status
            // "prete".
            EXPECT_EQ(payload(), R"({"commande_uuid":")" + commandeUuid.toStdString() + R"(","statut":")"
                                     + c.etape.toStdString() + R"("})");
        }
        EXPECT_EQ(commandeLue(commandeUuid)->statutCuisine(), c.cuisineApres);
        // The kitchen steps leave the order's own status alone, even for the order in "attente".
        EXPECT_EQ(commandeLue(commandeUuid)->statut(), c.statutCommande);
        if (tableUuid) {
            EXPECT_EQ(statutTable(*tableUuid), *c.tableApres);
        }
        // Only a "servi" that passed marks the line. When "servi" is refused on an order already
        // "servie", the line stays unserved, so the refusal comes before the lines are written.
        EXPECT_EQ(ligneLue(QStringLiteral("l-e") + id)->servie(), !*c.refus && c.etape == servi);
    }
}

// Serving the order marks only lines that were sent and not cancelled. The three lines cover the
// three situations: l-a sent, l-b sent then cancelled, l-c still waiting.
TEST_F(Cuisine, ServirToutLaCommandeNeTouchePasAuxArticlesAnnulesNiEnAttente)
{
    ligne(QStringLiteral("l-a"), QStringLiteral("c-1"), QStringLiteral("p-poulet"), 1, 1500,
          {.lotCuisine = 1, .envoye = true});
    ligne(QStringLiteral("l-b"), QStringLiteral("c-1"), QStringLiteral("p-bissap"), 1, 1500,
          {.statut = QStringLiteral("annulee"), .lotCuisine = 1, .envoye = true,
           .motifAnnulation = QStringLiteral("Erreur")});
    ligne(QStringLiteral("l-c"), QStringLiteral("c-1"), QStringLiteral("p-bissap"), 2, 1500);
    cuisine(QStringLiteral("c-1"), QStringLiteral("en_preparation"));
    // The table is put at the stage the kitchen status implies, because "servi" moves it only from
    // a matching status.
    base.mettreAJour(base.tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = QStringLiteral("en_preparation")},
                     base.tablesRestoLocales().uuid().egal(QStringLiteral("t-4")));

    service.changerStatutCuisine(QStringLiteral("c-1"), QStringLiteral("servi"));

    EXPECT_TRUE(ligneLue(QStringLiteral("l-a"))->servie());
    EXPECT_FALSE(ligneLue(QStringLiteral("l-b"))->servie());
    EXPECT_FALSE(ligneLue(QStringLiteral("l-c"))->servie());
    // The cancelled line is never sent again either.
    service.envoyerEnCuisine(QStringLiteral("c-1"));
    EXPECT_EQ(cuisineDe(QStringLiteral("l-b")), std::make_tuple(std::optional<qint64>(1), true, false));
    // The order stood at batch 1, so the waiting line leaves in batch 2.
    EXPECT_EQ(cuisineDe(QStringLiteral("l-c")), std::make_tuple(std::optional<qint64>(2), true, false));

    // The order, its table and the one line served, as they were.
    const OutboxOp statut = operations().at(0);
    // A missing snapshot becomes an empty text and fails the comparison, instead of dereferencing
    // an empty optional. The order comes first here, then the table, then the line, whereas a
    // sending lists its lines first. l-b and l-c are not named, since the step did not change
    // them.
    EXPECT_EQ(statut.annulation().value_or(QString()).toStdString(),
              R"({"multi":[)"
              R"({"table":"commandes_resto_locales","uuid":"c-1","ligne":{"uuid":"c-1","numero":"17","tableUuid":"t-4",)"
              R"("typeVente":"sur_place","couverts":2,"serveurUuid":null,"serveurNom":"Awa","statut":"encours",)"
              R"("statutCuisine":"en_preparation","dernierLot":1,"totalMineur":0,"creeLe":null}},)"
              R"({"table":"tables_resto_locales","uuid":"t-4","ligne":{"uuid":"t-4","numeroTable":"4","nom":null,)"
              R"("capacite":1,"statut":"en_preparation","zone":null,"ordre":null,"type":"standard","estProtegee":false,)"
              R"("fusionneeAvecUuid":null}},)"
              R"({"table":"commande_resto_lignes_locales","uuid":"l-a","ligne":{"uuid":"l-a","commandeUuid":"c-1",)"
              R"("produitUuid":"p-poulet","quantite":1,"prixUnitaireMineur":1500,"totalMineur":1500,"statut":"encours",)"
              R"("lotCuisine":1,"envoye":true,"servie":false,"motifAnnulation":null}}]})");
}

// Checks the order of the refusals: the right first, then the step's name, then whether the order
// exists, then its state. None of them may leave a trace in the orders, lines, tables or outbox.
TEST_F(Cuisine, LesRefusArriventAvantToutEcritEtNeChangentRien)
{
    table(QStringLiteral("t-5"), QStringLiteral("5"), QStringLiteral("occupee"));
    // Paid and cancelled orders whose tables other orders now use.
    commande(QStringLiteral("c-payee"), QStringLiteral("t-5"),
             QStringLiteral("payee"), {.statutCuisine = QStringLiteral("en_preparation"), .dernierLot = 1});
    commande(QStringLiteral("c-annulee"), QStringLiteral("t-4"),
             QStringLiteral("annulee"), {.statutCuisine = QStringLiteral("servie"), .dernierLot = 1});
    commande(QStringLiteral("c-attente"), std::nullopt, QStringLiteral("attente"));
    // Gives each order a waiting line, so that a refused sending really had something to send and
    // cannot be mistaken for an empty one.
    for (const char *commandeUuid : {"c-payee", "c-annulee", "c-attente"})
        ligne(QStringLiteral("l-") + QString::fromLatin1(commandeUuid), QString::fromLatin1(commandeUuid),
              QStringLiteral("p-poulet"), 1, 1500);

    const QString terminee = QStringLiteral("Cette commande est terminée.");
    struct Cas
    {
        const char *nom;
        // Held as a function, so that nothing runs while the table of cases is built and the
        // matcher can catch the throw.
        std::function<void()> appel;
        const char *code;
        const char *message;
    };
    // "prete" is a status and not a step, so it is refused as "statut_invalide" even though the
    // order does not exist either. A waiting order refuses a sending with its own code, although
    // the test above lets "pret" pass on such an order. A paid order and a cancelled one share
    // "commande_terminee".
    const Cas cas[] = {
        {"envoi d'une commande inconnue", [&] { service.envoyerEnCuisine(QStringLiteral("c-rien")); }, "introuvable",
         "Commande introuvable."},
        {"étape d'une commande inconnue", [&] { service.changerStatutCuisine(QStringLiteral("c-rien"), QStringLiteral("pret")); },
         "introuvable", "Commande introuvable."},
        {"étape inconnue, avant la commande", [&] { service.changerStatutCuisine(QStringLiteral("c-rien"), QStringLiteral("prete")); },
         "statut_invalide", "Statut invalide."},
        {"envoi en attente", [&] { service.envoyerEnCuisine(QStringLiteral("c-attente")); }, "commande_en_attente",
         "Cette commande est en attente : reprenez-la d'abord."},
        {"envoi payé", [&] { service.envoyerEnCuisine(QStringLiteral("c-payee")); }, "commande_terminee",
         "Cette commande est terminée."},
        {"prête sur une commande payée", [&] { service.changerStatutCuisine(QStringLiteral("c-payee"), QStringLiteral("pret")); },
         "commande_terminee", "Cette commande est terminée."},
        {"à encaisser sur une commande annulée",
         [&] { service.changerStatutCuisine(QStringLiteral("c-annulee"), QStringLiteral("a_encaisser")); },
         "commande_terminee", "Cette commande est terminée."},
    };
    // The whole tables are compared afterwards, since t-4 and t-5 belong to the finished orders
    // that the cases try to move.
    const auto tablesAvant = tables();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT(c.appel, LeveRefus(c.code, c.message));
    }
    // The orders and lines above were written by the bench and queue nothing, so the outbox must
    // be completely empty.
    EXPECT_THAT(operations(), IsEmpty());
    EXPECT_EQ(tables(), tablesAvant);
    EXPECT_EQ(commandeLue(QStringLiteral("c-payee"))->statutCuisine(), QStringLiteral("en_preparation"));
    EXPECT_FALSE(ligneLue(QStringLiteral("l-c-attente"))->envoye());
    EXPECT_FALSE(ligneLue(QStringLiteral("l-c-payee"))->envoye());

    // Without the right, even an unknown order is refused at the rights.
    base.supprimer(base.droitsLocaux(), base.droitsLocaux().permission().egal(QString(droits::resto_vente_create)));
    EXPECT_THAT([&] { service.envoyerEnCuisine(QStringLiteral("c-rien")); }, LeveRefus("droit_insuffisant", droitRefuse));
    // Order c-1 was never sent, so it would be refused as not in preparation if the right were not
    // checked first.
    EXPECT_THAT([&] { service.changerStatutCuisine(QStringLiteral("c-1"), QStringLiteral("pret")); },
                LeveRefus("droit_insuffisant", droitRefuse));
    // The till's right is enough by itself to send to the kitchen.
    accorder({droits::resto_caisse_operation});
    // Order c-1 has no line in this test, so an accepted call returns no ticket; the point is that
    // it does not throw.
    EXPECT_EQ(service.envoyerEnCuisine(QStringLiteral("c-1")), std::nullopt);
}

// Prints again the ticket of a batch already sent. Lines are chosen by batch number alone, so a
// cancelled line stays on it, while a line of another batch or one still waiting does not.
TEST_F(Cuisine, LeBonDUnLotNeGardeQueSesArticlesQuelQueSoitLeurEtat)
{
    // The number is made of blanks only, and the ticket must then show none. There is no table
    // either, so the label becomes "À emporter".
    commande(QStringLiteral("c-2"), std::nullopt, QStringLiteral("encours"), {.numero = QStringLiteral("  "), .dernierLot = 2});
    ligne(QStringLiteral("l-1"), QStringLiteral("c-2"), QStringLiteral("p-poulet"), 2, 1500, {.lotCuisine = 1, .envoye = true});
    // No product has this uuid, and the line is still printed, under the label "Produit".
    ligne(QStringLiteral("l-2"), QStringLiteral("c-2"), QStringLiteral("p-efface"), 1, 1500, {.lotCuisine = 2, .envoye = true});
    ligne(QStringLiteral("l-3"), QStringLiteral("c-2"), QStringLiteral("p-bissap"), 4, 1500,
          {.statut = QStringLiteral("annulee"), .lotCuisine = 2, .envoye = true});
    ligne(QStringLiteral("l-4"), QStringLiteral("c-2"), QStringLiteral("p-bissap"), 1, 1500);

    const BonCuisine bon = service.bonCuisine(QStringLiteral("c-2"), 2);
    // Batch 2 keeps l-2 and the cancelled l-3 and leaves out l-1 (batch 1) and l-4 (no batch). The
    // ticket carries the bench's current time, and ajout is true because the number is above 1.
    EXPECT_EQ(bon, (BonCuisine{.numero = std::nullopt,
                               .tableLibelle = QStringLiteral("À emporter"),
                               .numeroLot = 2,
                               .lignes = {{QStringLiteral("Produit"), 1}, {QStringLiteral("Jus de bissap"), 4}},
                               .serveurNom = std::nullopt,
                               .emisLe = app.maintenant,
                               .ajout = true}));
    // Printing again is only a reading and queues nothing.
    EXPECT_THAT(operations(), IsEmpty());
}

// The whole round of one table through the service's own operations, then
// a screen left open on the paid order while the table serves another.
TEST_F(Cuisine, UnEcranResteSurUneCommandePayeeNeBougePasLaTableDeLaSuivante)
{
    // The signed-in user is read from this stored state: the order opened below takes "Awa" as its
    // server.
    base.ecrireEtat(QStringLiteral("utilisateur_uuid"), QStringLiteral("u-awa"));
    base.ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa"));
    table(QStringLiteral("t-9"), QStringLiteral("9"), QStringLiteral("libre"), {.nom = QStringLiteral("Terrasse")});
    const QString c9 = QStringLiteral("c-9");
    // The first product opens the order and names its table; the calls that follow leave the table
    // empty because the order already has one.
    service.ajouterProduit(c9, QStringLiteral("p-poulet"), QStringLiteral("t-9"));
    // The same dish again before any sending: the ticket shows a quantity of 2 on a single line.
    service.ajouterProduit(c9, QStringLiteral("p-poulet"), std::nullopt);
    service.ajouterProduit(c9, QStringLiteral("p-bissap"), std::nullopt);

    const auto premier = service.envoyerEnCuisine(c9);
    ASSERT_TRUE(premier);
    // A table with a name gets it after its number, where table 4, without one, is simply "Table
    // 4".
    EXPECT_EQ(premier->tableLibelle, QStringLiteral("Table 9 - Terrasse"));
    // An order just opened here has no number yet, so the ticket has to do without it.
    EXPECT_EQ(premier->numero, std::nullopt);
    EXPECT_EQ(premier->serveurNom, QStringLiteral("Awa"));
    EXPECT_EQ(premier->lignes, (std::vector<BonCuisine::Ligne>{{QStringLiteral("Poulet braisé"), 2},
                                                                {QStringLiteral("Jus de bissap"), 1}}));
    EXPECT_EQ(statutTable(QStringLiteral("t-9")), QStringLiteral("en_preparation"));

    // The chicken already sent must not grow: this one waits on its own line and leaves alone,
    // with quantity 1, in the second ticket.
    service.ajouterProduit(c9, QStringLiteral("p-poulet"), std::nullopt);
    const auto second = service.envoyerEnCuisine(c9);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->lignes, (std::vector<BonCuisine::Ligne>{{QStringLiteral("Poulet braisé"), 1}}));

    // The service chose the uuids of these lines, so the chicken of batch 1 is found by its batch
    // and product. The batch is needed because batch 2 holds the same dish.
    std::optional<QString> pouletDuPremierLot;
    for (const auto &l : service.lignes(c9)) {
        if (l.lotCuisine() == 1 && l.produitUuid() == QLatin1String("p-poulet"))
            pouletDuPremierLot = l.uuid();
    }
    ASSERT_TRUE(pouletDuPremierLot);
    // One line served out of the three sent is enough to make the table "partiellement_servie".
    service.marquerLigneServie(*pouletDuPremierLot);
    EXPECT_EQ(statutTable(QStringLiteral("t-9")), QStringLiteral("partiellement_servie"));
    // The kitchen status was still "en_preparation", which "servi" accepts, and the partly served
    // table moves on to "servie".
    service.changerStatutCuisine(c9, QStringLiteral("servi"));
    EXPECT_EQ(statutTable(QStringLiteral("t-9")), QStringLiteral("servie"));
    service.changerStatutCuisine(c9, QStringLiteral("a_encaisser"));
    EXPECT_EQ(statutTable(QStringLiteral("t-9")), QStringLiteral("a_encaisser"));

    // The till's payment, then the next guests at the same table.
    base.mettreAJour(base.commandesRestoLocales(), RestoCommandesEtats::paiement(),
                     base.commandesRestoLocales().uuid().egal(c9));
    // The table is freed by hand as well, so that the next order can take it.
    base.mettreAJour(base.tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = QStringLiteral("libre")},
                     base.tablesRestoLocales().uuid().egal(QStringLiteral("t-9")));
    // A new order on the same table makes it "occupee" again. From here on the table belongs to
    // c-10, while c-9 still refers to it.
    service.ajouterProduit(QStringLiteral("c-10"), QStringLiteral("p-bissap"), QStringLiteral("t-9"));
    // Counted after the new order was opened, so that only the refused calls below are measured.
    const size_t avant = operations().size();

    // Every step is tried, since the screen left open could ask for any of them; the paid state
    // must stop each one before its kitchen status matters.
    for (const char *etape : {"pret", "servi", "a_encaisser"}) {
        SCOPED_TRACE(etape);
        EXPECT_THAT([&] { service.changerStatutCuisine(c9, QString::fromLatin1(etape)); },
                    LeveRefus("commande_terminee", "Cette commande est terminée."));
    }
    // A sending turns an occupied table to "en_preparation", so it too must stop at the paid order
    // before it reaches the table.
    EXPECT_THAT([&] { service.envoyerEnCuisine(c9); },
                LeveRefus("commande_terminee", "Cette commande est terminée."));
    // Still the status given by c-10: none of the four calls on the paid order reached the table.
    EXPECT_EQ(statutTable(QStringLiteral("t-9")), QStringLiteral("occupee"));
    EXPECT_EQ(operations().size(), avant);
}

} // namespace
