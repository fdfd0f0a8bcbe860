/*
 * Covers the life of a restaurant order: waiting, resuming, changing waiter or table, cancelling,
 * and watching the open orders. Each test starts from the small dining room built by the fixture,
 * changes rows directly to reach the state it needs, then calls the service. Success is judged on
 * three things: the rows, the queued operation with its payload, and the undo snapshot. Snapshots
 * are compared as exact JSON text, so the expected rows must be read before the call that changes
 * them. Refusals must leave rows and outbox as they were.
 */
#include "tests/resto/banc_resto.h"

#include "tests/support/matchers.h"

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// Order c-1 at table 4, occupied, with one line in progress; every right of
// the orders.
class Commandes : public BancResto
{
protected:
    // Since the insert helpers do not keep rows in step, the occupied table and the order's total
    // of 1 500 are set by hand to match the single line. The right to cancel after preparation is
    // left out on purpose of the list and granted by the test that needs it.
    Commandes()
    {
        accorder({QStringLiteral("resto.vente.create"), QStringLiteral("resto.ventes.attente"),
                  QStringLiteral("resto.ventes.reprendre"), QStringLiteral("resto.ventes.transferer_serveur"),
                  QStringLiteral("resto.ventes.annuler")});
        table(QStringLiteral("t-4"), QStringLiteral("4"), QStringLiteral("occupee"));
        produit(QStringLiteral("p-1"), 1500);
        commande(QStringLiteral("c-1"), QStringLiteral("t-4"), QStringLiteral("encours"), {.totalMineur = 1500});
        ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500);
    }

    // Changes a table's status without the service, so no operation is queued and no rule is
    // applied.
    void statutTable(const QString &uuid, const QString &statut)
    {
        base.mettreAJour(base.tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = statut},
                         base.tablesRestoLocales().uuid().egal(uuid));
    }
    // Puts c-1 straight into a state, including ones its current status would not lead to through
    // the service.
    void statutCommande(const QString &statut)
    {
        base.mettreAJour(base.commandesRestoLocales(), CommandesRestoLocalesCompanion{.statut = statut},
                         base.commandesRestoLocales().uuid().egal(QStringLiteral("c-1")));
    }
};

} // namespace

// With a line in progress the order only waits; without one it goes with
// its lines and frees its table, under the same operation.
TEST_F(Commandes, uneMiseEnAttenteSansLigneEnCoursSupprimeLaCommande)
{
    // The undo snapshot holds the row as it was before the change, so it has to be read before the
    // call.
    const Json commandeAvant = commandeLue(QStringLiteral("c-1"))->toJson();
    service.mettreEnAttente(QStringLiteral("c-1"));
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->statut(), QStringLiteral("attente"));
    EXPECT_EQ(tableLue(QStringLiteral("t-4"))->statut(), QStringLiteral("occupee"));
    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.commande.attente"));
    EXPECT_EQ(payload(), R"({"commande_uuid":"c-1"})");
    // Only the order changed, so the snapshot has one entry; the table and the line are absent
    // from it.
    EXPECT_EQ(annulation(), R"({"multi":[{"table":"commandes_resto_locales","uuid":"c-1","ligne":)" + commandeAvant.dump() + "}]}");
    // The order is now waiting, so a second request must be refused.
    EXPECT_THAT([&] { service.mettreEnAttente(QStringLiteral("c-1")); },
                LeveRefus("attente_impossible", "Seule une commande en cours peut être mise en attente."));

    // Back in progress without an operation; otherwise the next call would meet the refusal just
    // seen.
    statutCommande(QStringLiteral("encours"));
    // Cancelling the only line leaves the order with none in progress, although a line row still
    // exists. This is what separates the two halves of the test.
    base.mettreAJour(base.commandeRestoLignesLocales(),
                     CommandeRestoLignesLocalesCompanion{.statut = QStringLiteral("annulee"), .envoye = true},
                     base.commandeRestoLignesLocales().uuid().egal(QStringLiteral("l-1")));
    // Read after the line was cancelled, because the snapshot must bring back that state and not
    // the fixture's first one.
    const Json avant = commandeLue(QStringLiteral("c-1"))->toJson();
    const Json ligneAvant = ligneLue(QStringLiteral("l-1"))->toJson();
    const Json tableAvant = tableLue(QStringLiteral("t-4"))->toJson();
    service.mettreEnAttente(QStringLiteral("c-1"));
    EXPECT_FALSE(commandeLue(QStringLiteral("c-1")));
    EXPECT_TRUE(lignes().empty());
    EXPECT_EQ(tableLue(QStringLiteral("t-4"))->statut(), QStringLiteral("libre"));
    // The operation type and payload are the same as for a plain wait; only the snapshot shows
    // that rows were deleted.
    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.commande.attente"));
    EXPECT_EQ(payload(), R"({"commande_uuid":"c-1"})");
    // Three rows were touched, so three entries are expected, in this order: the order, its table,
    // then its line. The comparison is on text, so another order would fail.
    EXPECT_EQ(annulation(), R"({"multi":[{"table":"commandes_resto_locales","uuid":"c-1","ligne":)" + avant.dump()
                                + R"(},{"table":"tables_resto_locales","uuid":"t-4","ligne":)" + tableAvant.dump()
                                + R"(},{"table":"commande_resto_lignes_locales","uuid":"l-1","ligne":)" + ligneAvant.dump()
                                + "}]}");
}

// Resuming is allowed only from "attente": the order still in progress and the unknown one are
// refused first, then the same call succeeds once the status is changed.
TEST_F(Commandes, uneCommandeEnAttenteSeReprend)
{
    EXPECT_THAT([&] { service.reprendre(QStringLiteral("c-1")); },
                LeveRefus("commande_pas_en_attente", "Cette commande n'est pas en attente."));
    EXPECT_THAT([&] { service.reprendre(QStringLiteral("c-x")); }, LeveRefus("introuvable", "Commande introuvable."));
    statutCommande(QStringLiteral("attente"));
    service.reprendre(QStringLiteral("c-1"));
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->statut(), QStringLiteral("encours"));
    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.commande.reprendre"));
    EXPECT_EQ(payload(), R"({"commande_uuid":"c-1"})");
}

// The waiter's name is the chosen user's; handing it to the same waiter
// again is still queued.
TEST_F(Commandes, unTransfertDonneLaCommandeAuServeurChoisi)
{
    base.inserer(base.utilisateursLocaux(),
                 UtilisateursLocauxCompanion::insert(QStringLiteral("u-moussa"), QStringLiteral("Moussa"), QStringLiteral("moussa")));
    // The order exists, so "introuvable" here concerns the waiter; the message tells it apart from
    // a missing order.
    EXPECT_THAT([&] { service.transfererServeur(QStringLiteral("c-1"), QStringLiteral("u-x")); },
                LeveRefus("introuvable", "Serveur introuvable."));
    // A waiting order can be handed over too, despite the wording of the refusal checked at the
    // end.
    statutCommande(QStringLiteral("attente"));
    service.transfererServeur(QStringLiteral("c-1"), QStringLiteral("u-moussa"));
    service.transfererServeur(QStringLiteral("c-1"), QStringLiteral("u-moussa"));
    // Two calls with the same waiter give two operations, and the refused call before them left
    // none.
    EXPECT_EQ(operations().size(), 2u);
    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.commande.serveur"));
    EXPECT_EQ(payload(), R"({"commande_uuid":"c-1","serveur_uuid":"u-moussa"})");
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->serveurUuid(), QStringLiteral("u-moussa"));
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->serveurNom(), QStringLiteral("Moussa"));
    // A paid order is closed, so even the waiter it already has is refused.
    statutCommande(QStringLiteral("payee"));
    EXPECT_THAT([&] { service.transfererServeur(QStringLiteral("c-1"), QStringLiteral("u-moussa")); },
                LeveRefus("transfert_impossible", "Seule une commande en cours peut être transférée."));
}

// The new table takes the kitchen's progress of the old one, or "occupee"
// when the old one was free or inactive, or the order had none.
TEST_F(Commandes, unChangementDeTableEmporteLaProgression)
{
    // The free target table shared by all the cases below.
    table(QStringLiteral("t-9"), QStringLiteral("9"));
    struct Cas
    {
        const char *nom;
        std::optional<QString> ancienne;
        const char *statutAncienne;
        const char *statutNouvelle;
    };
    // Each case gives the old table, its status before the move and the status expected on the new
    // one. A null uuid is an order without a table, which needs no old status.
    const Cas cas[] = {
        {"table prete", QStringLiteral("t-4"), "prete", "prete"},
        {"table servie", QStringLiteral("t-4"), "servie", "servie"},
        {"table libre", QStringLiteral("t-4"), "libre", "occupee"},
        {"table inactive", QStringLiteral("t-4"), "inactive", "occupee"},
        {"a emporter", std::nullopt, nullptr, "occupee"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Empties the outbox so that the last operation belongs to this case.
        base.supprimerTout(base.outboxOps());
        // The case before left this table taken by c-1; it must be free again or the move would be
        // refused.
        statutTable(QStringLiteral("t-9"), QStringLiteral("libre"));
        // Skipped for the takeaway case, where the order does not use t-4 and its status has no
        // bearing.
        if (c.statutAncienne)
            statutTable(QStringLiteral("t-4"), QString::fromLatin1(c.statutAncienne));
        // Undoes the previous move by putting c-1 back at its old table, or at none. The sale type
        // follows, so the takeaway case also shows it turning into "sur_place" once a table is
        // given.
        base.mettreAJour(base.commandesRestoLocales(),
                         CommandesRestoLocalesCompanion{.tableUuid = c.ancienne,
                                                        .typeVente = QString::fromLatin1(c.ancienne ? "sur_place" : "emporter")},
                         base.commandesRestoLocales().uuid().egal(QStringLiteral("c-1")));
        // All three rows are read after the setup and before the move, since the snapshot must
        // restore exactly these.
        const Json commandeAvant = commandeLue(QStringLiteral("c-1"))->toJson();
        const Json cibleAvant = tableLue(QStringLiteral("t-9"))->toJson();
        const Json ancienneAvant = tableLue(QStringLiteral("t-4"))->toJson();

        service.changerTable(QStringLiteral("c-1"), QStringLiteral("t-9"));

        EXPECT_EQ(tableLue(QStringLiteral("t-9"))->statut(), QString::fromLatin1(c.statutNouvelle));
        EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->tableUuid(), QStringLiteral("t-9"));
        EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->typeVente(), QStringLiteral("sur_place"));
        EXPECT_EQ(operations().back().type(), QStringLiteral("resto.commande.table"));
        EXPECT_EQ(payload(), R"({"commande_uuid":"c-1","table_uuid":"t-9"})");
        // The expected text lists the order, then the new table, and is left open because the old
        // table is added only when there was one.
        std::string attendue = R"({"multi":[{"table":"commandes_resto_locales","uuid":"c-1","ligne":)" + commandeAvant.dump()
            + R"(},{"table":"tables_resto_locales","uuid":"t-9","ligne":)" + cibleAvant.dump() + "}";
        // The table left behind becomes free whatever it was, so even "inactive" ends as "libre".
        if (c.ancienne) {
            EXPECT_EQ(tableLue(QStringLiteral("t-4"))->statut(), QStringLiteral("libre"));
            attendue += R"(,{"table":"tables_resto_locales","uuid":"t-4","ligne":)" + ancienneAvant.dump() + "}";
        }
        EXPECT_EQ(annulation(), attendue + "]}");
    }
    // The order already sits at t-9 after the last case. Asking for the same table is a silent
    // no-op: no refusal, though that table is taken, and nothing queued.
    base.supprimerTout(base.outboxOps());
    service.changerTable(QStringLiteral("c-1"), QStringLiteral("t-9"));
    EXPECT_TRUE(operations().empty());
}

// Runs through the reasons to refuse a move, and checks after each that tables, orders and outbox
// are unchanged.
TEST_F(Commandes, unChangementDeTableRefuseNEcritRien)
{
    table(QStringLiteral("t-occ"), QStringLiteral("5"), QStringLiteral("occupee"));
    // The table's own status says free, but the waiting order stored below is attached to it,
    // which is enough to make it unavailable.
    table(QStringLiteral("t-att"), QStringLiteral("6"));
    commande(QStringLiteral("c-att"), QStringLiteral("t-att"), QStringLiteral("attente"));
    table(QStringLiteral("t-res"), QStringLiteral("7"));
    // The booking still to come on this table blocks the move, and its customer, date and time
    // must appear in the message.
    reservation(QStringLiteral("t-res"), QStringLiteral("2026-03-29"), QStringLiteral("en_attente"), QStringLiteral("Awa"),
                QStringLiteral("21:00"));
    commande(QStringLiteral("c-pay"), QStringLiteral("t-4"), QStringLiteral("payee"));
    struct Cas
    {
        const char *commande;
        const char *table;
        const char *code;
        const char *message;
    };
    // The order is checked before the table: c-x is aimed at an occupied table and c-pay at an
    // unavailable one, yet both refusals concern the order.
    const Cas cas[] = {
        {"c-x", "t-occ", "introuvable", "Commande introuvable."},
        {"c-pay", "t-att", "commande_terminee", "Cette commande est terminée."},
        {"c-1", "t-x", "introuvable", "Table introuvable."},
        {"c-1", "t-occ", "table_occupee", "La table 5 n'est pas libre."},
        {"c-1", "t-att", "table_occupee", "La table 6 n'est pas libre."},
        {"c-1", "t-res", "table_reservee",
         "Cette table est réservée pour Awa le 29/03/2026 à 21:00. Gérez-la depuis les réservations."},
    };
    // Read once for all the cases, because none of them may write anything.
    const auto avant = tables();
    const auto commandesAvant = commandes();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.message);
        EXPECT_THAT([&] { service.changerTable(QString::fromLatin1(c.commande), QString::fromLatin1(c.table)); },
                    LeveRefus(c.code, c.message));
        EXPECT_EQ(tables(), avant);
        EXPECT_EQ(commandes(), commandesAvant);
        EXPECT_TRUE(operations().empty());
    }
}

// Lines the kitchen never had go, sent ones in progress are cancelled with
// the reason, already cancelled ones keep theirs; the kitchen state stays.
TEST_F(Commandes, uneAnnulationApresEnvoiDemandeLeDroitEtLeMotif)
{
    // The total matches the lines still in progress: 1 500 for l-1, 1 000 for l-2 and 2 × 1 500
    // for l-3 make 5 500. The cancelled l-4 does not count.
    base.mettreAJour(base.commandesRestoLocales(),
                     CommandesRestoLocalesCompanion{.statutCuisine = QStringLiteral("en_preparation"), .dernierLot = 1,
                                                    .totalMineur = 5500},
                     base.commandesRestoLocales().uuid().egal(QStringLiteral("c-1")));
    ligne(QStringLiteral("l-2"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1000);
    // The only line both sent and in progress, so the only one expected to be cancelled rather
    // than deleted.
    ligne(QStringLiteral("l-3"), QStringLiteral("c-1"), QStringLiteral("p-1"), 2, 1500, {.lotCuisine = 1, .envoye = true});
    ligne(QStringLiteral("l-4"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500,
          {.statut = QStringLiteral("annulee"), .lotCuisine = 1, .envoye = true, .motifAnnulation = QStringLiteral("Froid")});

    // A reason is given, so the refusal can come only from the missing right.
    EXPECT_THAT([&] { service.annuler(QStringLiteral("c-1"), {.libre = QStringLiteral("Client parti")}); },
                LeveRefus("droit_insuffisant", droitRefuse));
    accorder({QStringLiteral("resto.ventes.annuler_apres_preparation")});
    // With the right granted, the missing reason is the next obstacle.
    EXPECT_THAT([&] { service.annuler(QStringLiteral("c-1")); },
                LeveRefus("motif_requis", "Indiquez le motif d'annulation d'une commande déjà envoyée en cuisine."));
    // Neither refusal removed a line or queued an operation.
    EXPECT_EQ(lignes().size(), 4u);
    EXPECT_TRUE(operations().empty());

    // The spaces around the reason are trimmed before it is queued and stored on the line, as the
    // next checks show.
    service.annuler(QStringLiteral("c-1"), {.libre = QStringLiteral(" Client parti ")});

    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.commande.annuler"));
    EXPECT_EQ(payload(), R"({"commande_uuid":"c-1","motif":"Client parti"})");
    const auto annulee = commandeLue(QStringLiteral("c-1"));
    EXPECT_EQ(annulee->statut(), QStringLiteral("annulee"));
    // With no line left in progress, the total drops from 5 500 to 0.
    EXPECT_EQ(annulee->totalMineur(), 0);
    EXPECT_EQ(annulee->statutCuisine(), QStringLiteral("en_preparation"));
    EXPECT_FALSE(ligneLue(QStringLiteral("l-1")));
    EXPECT_FALSE(ligneLue(QStringLiteral("l-2")));
    EXPECT_EQ(ligneLue(QStringLiteral("l-3"))->statut(), QStringLiteral("annulee"));
    EXPECT_EQ(ligneLue(QStringLiteral("l-3"))->motifAnnulation(), QStringLiteral("Client parti"));
    // Its earlier reason must survive; writing the new one on every sent line would overwrite it.
    EXPECT_EQ(ligneLue(QStringLiteral("l-4"))->motifAnnulation(), QStringLiteral("Froid"));
    EXPECT_EQ(tableLue(QStringLiteral("t-4"))->statut(), QStringLiteral("libre"));
    EXPECT_THAT([&] { service.annuler(QStringLiteral("c-1")); },
                LeveRefus("commande_terminee", "Cette commande est terminée."));
}

// The line of the fixture was never sent, so no reason is needed and a given one has no effect.
TEST_F(Commandes, uneAnnulationSansEnvoiIgnoreLeMotif)
{
    base.inserer(base.motifsAnnulationLocaux(),
                 MotifsAnnulationLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("casse"), QStringLiteral("Casse")));
    statutCommande(QStringLiteral("attente"));
    // This reason uuid matches no stored row, and m-1 is the only one stored. The call still
    // succeeds and the payload carries no reason, so an unknown uuid is not an error here.
    service.annuler(QStringLiteral("c-1"), {.motifUuid = QStringLiteral("m-inconnu"), .libre = QStringLiteral("x")});
    EXPECT_EQ(payload(), R"({"commande_uuid":"c-1"})");
    // The unsent line is deleted but the order stays as "annulee", unlike a wait without lines,
    // which deletes the order too.
    EXPECT_TRUE(lignes().empty());
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->statut(), QStringLiteral("annulee"));
}

// An empty rights table refuses every operation at its rights step, before
// anything is read or written.
TEST_F(Commandes, sansDroitToutEstRefuse)
{
    // Removes the rights granted by the fixture's constructor.
    base.supprimerTout(base.droitsLocaux());
    EXPECT_TRUE(service.mesDroits().isEmpty());
    EXPECT_FALSE(service.aUnDroit({QStringLiteral("tables.view")}));
    // Asking for one right out of an empty list must be false, not true by default.
    EXPECT_FALSE(service.aUnDroit({}));
    // Gives the "served" call below a line that was already sent to the kitchen.
    ligne(QStringLiteral("l-envoyee"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.envoye = true});
    // Some calls would fail for other reasons as well: t-x does not exist, and c-1 is not waiting
    // when it is resumed. Getting the rights refusal each time shows that this check comes first.
    // The trailing underscore keeps the array from hiding the operations() helper used below.
    const std::function<void()> operations_[] = {
        [&] { service.creerTable(QStringLiteral("8"), std::nullopt, 2, std::nullopt, false); },
        [&] { service.modifierTable(QStringLiteral("t-4"), {{"nom", "X"}}); },
        [&] { service.supprimerTable(QStringLiteral("t-4")); },
        [&] { service.changerStatutTable(QStringLiteral("t-4"), QStringLiteral("libre")); },
        [&] { service.fusionner(QStringLiteral("t-4"), {QStringLiteral("t-x")}); },
        [&] { service.separer(QStringLiteral("t-4")); },
        [&] { service.ajouterProduit(QStringLiteral("c-1"), QStringLiteral("p-1"), std::nullopt); },
        [&] { service.changerQuantite(QStringLiteral("l-1"), 2); },
        [&] { service.supprimerLigne(QStringLiteral("l-1")); },
        [&] { service.marquerLigneServie(QStringLiteral("l-envoyee")); },
        [&] { service.mettreEnAttente(QStringLiteral("c-1")); },
        [&] { service.reprendre(QStringLiteral("c-1")); },
        [&] { service.transfererServeur(QStringLiteral("c-1"), QStringLiteral("u-1")); },
        [&] { service.changerTable(QStringLiteral("c-1"), QStringLiteral("t-x")); },
        [&] { service.annuler(QStringLiteral("c-1")); },
    };
    const auto tablesAvant = tables();
    const auto commandesAvant = commandes();
    const auto lignesAvant = lignes();
    for (size_t i = 0; i < std::size(operations_); ++i) {
        // The calls have no name, so the index identifies a failing one: 0 is creerTable, 14 is
        // annuler.
        SCOPED_TRACE(i);
        EXPECT_THAT(operations_[i], LeveRefus("droit_insuffisant", droitRefuse));
    }
    EXPECT_EQ(tables(), tablesAvant);
    EXPECT_EQ(commandes(), commandesAvant);
    EXPECT_EQ(lignes(), lignesAvant);
    EXPECT_TRUE(operations().empty());
}

// Open orders only, oldest first, then by number; the list follows changes.
TEST_F(Commandes, lesCommandesActivesSeLisentParOuverture)
{
    const QDateTime t0 = app.maintenant;
    // The fixture stores c-1 without an opening time, and the sort needs one.
    base.mettreAJour(base.commandesRestoLocales(), CommandesRestoLocalesCompanion{.creeLe = t0},
                     base.commandesRestoLocales().uuid().egal(QStringLiteral("c-1")));
    // c-2 and c-3 opened at the same moment, 60 seconds before c-1, so only their numbers can
    // separate them: "A" comes before "B", which puts c-3 first.
    commande(QStringLiteral("c-2"), std::nullopt, QStringLiteral("attente"), {.numero = QStringLiteral("B"), .creeLe = t0.addSecs(-60)});
    commande(QStringLiteral("c-3"), std::nullopt, QStringLiteral("encours"), {.numero = QStringLiteral("A"), .creeLe = t0.addSecs(-60)});
    // The oldest of all, so it would lead the list if paid orders were not left out.
    commande(QStringLiteral("c-4"), std::nullopt, QStringLiteral("payee"), {.creeLe = t0.addSecs(-120)});
    commande(QStringLiteral("c-5"), std::nullopt, QStringLiteral("annulee"));
    QStringList lues;
    // Each call receives the whole list, hence the clear. The lambda writes to lues by reference,
    // so lues is declared first and outlives the observation.
    const auto observation = service.observerCommandesActives([&](const std::vector<CommandeRestoLocale> &liste) {
        lues.clear();
        for (const auto &c : liste)
            lues.append(c.uuid());
    });
    // Nothing has changed since the subscription, so the callback must have run at once with the
    // current rows.
    EXPECT_EQ(lues, (QStringList{"c-3", "c-2", "c-1"}));

    // c-3 has no line, so nothing was sent and no reason is needed. The list must be up to date by
    // the time the call returns.
    service.annuler(QStringLiteral("c-3"));
    EXPECT_EQ(lues, (QStringList{"c-2", "c-1"}));

    std::optional<CommandeRestoLocale> suivie;
    const auto suivi = service.observerCommande(QStringLiteral("c-1"),
                                                [&](const std::optional<CommandeRestoLocale> &c) { suivie = c; });
    // Stops the test here if the first value is missing, since the dereference below would then be
    // undefined.
    ASSERT_TRUE(suivie);
    // The line of c-1 is still in progress, so the order only waits; without one it would be
    // deleted and there would be no status to follow.
    service.mettreEnAttente(QStringLiteral("c-1"));
    EXPECT_EQ(suivie->statut(), QStringLiteral("attente"));
}
