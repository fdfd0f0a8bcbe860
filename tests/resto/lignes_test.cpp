/*
 * Runs the restaurant service on a freshly seeded local base and checks how order lines are added,
 * changed, removed, served and listed. A test writes its tables, products, orders and lines
 * directly, calls the service, then reads back the rows, the payload of the last queued operation
 * and the undo record, which holds the rows as they stood before the call. Refusals are compared
 * by code and message. Loops whose cases alter the same rows empty the orders, lines and
 * operations first, so that a case starts from known data.
 */
#include "tests/resto/banc_resto.h"

#include "gestion/gestion_exception.h"
#include "tests/support/matchers.h"

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// Table 4 free, the simple product p-1 at 1500 with stock, the signed-in
// waiter in the state store, every right of the dining room.
class Lignes : public BancResto
{
protected:
    Lignes()
    {
        // Adding a product, removing a line the kitchen has not had and cancelling one it has had
        // are separate rights. The test about rights empties them and grants them again one at a
        // time.
        accorder({QStringLiteral("resto.vente.create"), QStringLiteral("resto.ventes.supprimer_ligne"),
                  QStringLiteral("resto.ventes.annuler_apres_preparation")});
        // An order opened by ajouterProduit takes its serveurUuid and serveurNom from these two
        // state entries, so they must be in place before the first product is added.
        base.ecrireEtat(QStringLiteral("utilisateur_uuid"), QStringLiteral("u-awa"));
        base.ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa"));
        table(QStringLiteral("t-4"), QStringLiteral("4"));
        produit(QStringLiteral("p-1"), 1500);
    }

    // Puts a line in the state it has after going to the kitchen by writing the row directly. No
    // operation is queued, so the counts in the tests see service calls alone, and the order's own
    // kitchen state is left as it was.
    void envoyer(const QString &ligneUuid, qint64 lot = 1)
    {
        base.mettreAJour(base.commandeRestoLignesLocales(), CommandeRestoLignesLocalesCompanion{.lotCuisine = lot, .envoye = true},
                         base.commandeRestoLignesLocales().uuid().egal(ligneUuid));
    }

    // Dumps a row in the form the undo record embeds, so a snapshot can be pasted into the
    // expected string. The row must exist, since the optional is read without a check. Take the
    // snapshot before the service call: afterwards the row already holds the new values.
    std::string json(const std::optional<TableRestoLocale> &t) { return t->toJson().dump(); }
    std::string json(const std::optional<CommandeRestoLocale> &c) { return c->toJson().dump(); }
    std::string json(const std::optional<CommandeRestoLigneLocale> &l) { return l->toJson().dump(); }
};

} // namespace

// The first product opens the order at the table with the signed-in waiter
// and 2 covers; the same product joins its unsent line; once the kitchen has
// it, the next one makes a line of its own. A table given for an order that
// exists plays no part.
TEST_F(Lignes, lesProduitsOuvrentLaCommandePuisRejoignentLeurLigne)
{
    // The order uuid is given by the caller here, so the first uuid drawn goes to the line. When
    // the service has to name the order too, that one is drawn first, as the takeaway test shows.
    uuidsPrevus = {QStringLiteral("l-1"), QStringLiteral("op-1")};
    // Read before the call, because opening the order turns the table to "occupee" while the undo
    // record must bring back the free one. Json is the ordered variant, which keeps the keys in
    // the order they were written; a sorted dump would not match the text compared below.
    const Json tableAvant = tableLue(QStringLiteral("t-4"))->toJson();

    EXPECT_EQ(service.ajouterProduit(QStringLiteral("c-1"), QStringLiteral("p-1"), QStringLiteral("t-4")),
              QStringLiteral("c-1"));

    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.ligne.ajouter"));
    EXPECT_EQ(payload(),
              R"({"uuid":"l-1","commande_uuid":"c-1","table_uuid":"t-4","couverts":2,"produit_uuid":"p-1","quantite":1})");
    // A null "ligne" means the row did not exist before, so undoing removes it; a full row means
    // it is put back as it was. Line, order and table are listed in that order, and the comparison
    // is on the exact text.
    EXPECT_EQ(annulation(), R"({"multi":[{"table":"commande_resto_lignes_locales","uuid":"l-1","ligne":null},)"
                            R"({"table":"commandes_resto_locales","uuid":"c-1","ligne":null},)"
                            R"({"table":"tables_resto_locales","uuid":"t-4","ligne":)"
                                + tableAvant.dump() + "}]}");
    const auto ouverte = commandeLue(QStringLiteral("c-1"));
    ASSERT_TRUE(ouverte);
    EXPECT_EQ(ouverte->tableUuid(), QStringLiteral("t-4"));
    // The sale type follows from the table: with one it is "sur_place", without one "emporter".
    EXPECT_EQ(ouverte->typeVente(), QStringLiteral("sur_place"));
    EXPECT_EQ(ouverte->couverts(), 2);
    EXPECT_EQ(ouverte->serveurUuid(), QStringLiteral("u-awa"));
    EXPECT_EQ(ouverte->serveurNom(), QStringLiteral("Awa"));
    EXPECT_EQ(ouverte->statut(), QStringLiteral("encours"));
    EXPECT_EQ(ouverte->creeLe(), app.maintenant);
    EXPECT_EQ(ouverte->totalMineur(), 1500);
    EXPECT_EQ(tableLue(QStringLiteral("t-4"))->statut(), QStringLiteral("occupee"));

    // The line keeps the price it was made with.
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.prixVenteMineur = 2000},
                     base.produitsLocaux().uuid().egal(QStringLiteral("p-1")));
    // Both snapshots are taken after the price change and before the second add, so they show
    // quantity 1 and a total of 1500, which is what undoing that add has to restore.
    const std::string ligneAvant = json(ligneLue(QStringLiteral("l-1")));
    const std::string commandeAvant = json(commandeLue(QStringLiteral("c-1")));
    // The product now costs 2000, but the add joins l-1 and multiplies the price stored on the
    // line: 2 x 1500 = 3000, not 3500 or 4000. The operation sent is a quantity change carrying
    // the new quantity 2, not the difference of 1.
    service.ajouterProduit(QStringLiteral("c-1"), QStringLiteral("p-1"), std::nullopt);
    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.ligne.quantite"));
    EXPECT_EQ(payload(), R"({"uuid":"l-1","quantite":2})");
    // The table is missing from this undo record: it was already occupied by the order, and
    // joining a line leaves it alone.
    EXPECT_EQ(annulation(), R"({"multi":[{"table":"commande_resto_lignes_locales","uuid":"l-1","ligne":)" + ligneAvant
                                + R"(},{"table":"commandes_resto_locales","uuid":"c-1","ligne":)" + commandeAvant + "}]}");
    EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->quantite(), 2);
    EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->totalMineur(), 3000);
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->totalMineur(), 3000);

    // From here l-1 belongs to the kitchen and can no longer grow, so the same product has to open
    // a second line.
    envoyer(QStringLiteral("l-1"));
    table(QStringLiteral("t-5"), QStringLiteral("5"));
    uuidsPrevus = {QStringLiteral("l-2")};
    // The order already sits at t-4, so t-5 is ignored: the payload carries a null table, the
    // order stays where it is and t-5 stays free. Taking the argument into account would occupy a
    // table that has no order.
    service.ajouterProduit(QStringLiteral("c-1"), QStringLiteral("p-1"), QStringLiteral("t-5"));
    EXPECT_EQ(payload(),
              R"({"uuid":"l-2","commande_uuid":"c-1","table_uuid":null,"couverts":2,"produit_uuid":"p-1","quantite":1})");
    EXPECT_EQ(ligneLue(QStringLiteral("l-2"))->prixUnitaireMineur(), 2000);
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->tableUuid(), QStringLiteral("t-4"));
    // The sent line keeps its 2 x 1500 and the new one takes the current price: 3000 + 2000 =
    // 5000.
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->totalMineur(), 5000);
    EXPECT_EQ(tableLue(QStringLiteral("t-5"))->statut(), QStringLiteral("libre"));
    // Three adds, three operations: joining a line queues one just as creating a line does.
    EXPECT_EQ(operations().size(), 3u);
}

// With neither order nor table given, the service makes the order's uuid itself and returns it.
// The caller needs that value to add the next product to the same order, since another call
// without a uuid would open another order.
TEST_F(Lignes, uneCommandeAEmporterNaPasDeTableEtUnNouvelUuid)
{
    // The order of this list matters: the order's uuid is drawn before the line's. Swapped, the
    // returned uuid would be l-1.
    uuidsPrevus = {QStringLiteral("c-9"), QStringLiteral("l-1")};
    EXPECT_EQ(service.ajouterProduit(std::nullopt, QStringLiteral("p-1"), std::nullopt), QStringLiteral("c-9"));
    EXPECT_EQ(payload(),
              R"({"uuid":"l-1","commande_uuid":"c-9","table_uuid":null,"couverts":2,"produit_uuid":"p-1","quantite":1})");
    EXPECT_EQ(commandeLue(QStringLiteral("c-9"))->typeVente(), QStringLiteral("emporter"));
    EXPECT_EQ(commandeLue(QStringLiteral("c-9"))->tableUuid(), std::nullopt);
    // There is no table entry, because no table changed; undoing has just the two new rows to
    // remove.
    EXPECT_EQ(annulation(), R"({"multi":[{"table":"commande_resto_lignes_locales","uuid":"l-1","ligne":null},)"
                            R"({"table":"commandes_resto_locales","uuid":"c-9","ligne":null}]})");
}

// A dish or a menu without a price of its own costs its composition, the
// sum of the components' prices by their thousandths, rounded half up.
TEST_F(Lignes, unPlatSansPrixCouteSaComposition)
{
    produit(QStringLiteral("viande"), 1500);
    produit(QStringLiteral("riz"), 1500);
    produit(QStringLiteral("plat"), 0, QStringLiteral("Plat"), {.gestionStock = false});
    produit(QStringLiteral("menu"), 4000, QStringLiteral("Menu"), {.gestionStock = false});
    produit(QStringLiteral("plat-perdu"), 0, QStringLiteral("Plat"), {.gestionStock = false});
    produit(QStringLiteral("boisson"), 0);
    // Links a component to its parent with a quantity in thousandths, 1000 being one whole unit.
    // The link's uuid is made of both names, so a pair can be inserted once.
    const auto composant = [&](const char *parent, const char *enfant, qint64 milli) {
        base.inserer(base.compositionsLocales(),
                     CompositionsLocalesCompanion::insert(QStringLiteral("%1-%2").arg(parent, enfant), QString::fromLatin1(parent),
                                                          QString::fromLatin1(enfant), milli));
    };
    // The dish has price 0, so its composition sets the price: 1500 x 500 / 1000 = 750 for the
    // meat, plus 1500 x 250 / 1000 = 375 for the rice, 1125 in total.
    composant("plat", "viande", 500);
    composant("plat", "riz", 250);
    // This composition would come to 1500, yet the menu is sold at 4000: a price of its own wins
    // over the sum.
    composant("menu", "riz", 1000);
    // 1500 x 333 / 1000 = 499.5, which rounds up to 500. Cutting off the fraction would give 499.
    composant("plat-perdu", "riz", 333);
    // No product row has this uuid. The missing component adds nothing to the sum and does not
    // stop the sale.
    composant("plat-perdu", "disparu", 1000);
    struct Cas
    {
        const char *produit;
        qint64 prix;
    };
    // The last case is a product at 0 with no composition at all: it stays at 0 and is accepted,
    // so a zero price is not a refusal in itself.
    const Cas cas[] = {{"plat", 1125}, {"menu", 4000}, {"plat-perdu", 500}, {"boisson", 0}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.produit);
        // No order is passed, so a case opens an order of its own and the line read back can only
        // be the one just added.
        const QString commande = service.ajouterProduit(std::nullopt, QString::fromLatin1(c.produit), std::nullopt);
        const auto lues = service.lignes(commande);
        ASSERT_EQ(lues.size(), 1u);
        EXPECT_EQ(lues.front().prixUnitaireMineur(), c.prix);
        EXPECT_EQ(lues.front().totalMineur(), c.prix);
    }
}

// Goes through the reasons an add is refused and checks that a refusal leaves no trace: no order
// opened, no table occupied, no operation queued. Because nothing changes, the cases share one set
// of rows without a reset between them.
TEST_F(Lignes, unAjoutRefuseNEcritRien)
{
    produit(QStringLiteral("p-inactif"), 1000, QStringLiteral("Simple"), {.statut = QStringLiteral("in")});
    produit(QStringLiteral("p-rare"), 1000, QStringLiteral("Simple"), {.stockMilli = 1000});
    // Has a price of 1000 and is refused all the same: a dish must have a composition even when
    // the price does not depend on it.
    produit(QStringLiteral("plat-vide"), 1000, QStringLiteral("Plat"));
    table(QStringLiteral("t-in"), QStringLiteral("6"), QStringLiteral("inactive"));
    table(QStringLiteral("t-fu"), QStringLiteral("7"), QStringLiteral("fusionnee"));
    table(QStringLiteral("t-pr"), QStringLiteral("8"));
    table(QStringLiteral("t-re"), QStringLiteral("9"));
    table(QStringLiteral("t-an"), QStringLiteral("10"));
    // The order is on hold rather than in progress, and it still holds its table against a new
    // order.
    commande(QStringLiteral("c-att"), QStringLiteral("t-pr"), QStringLiteral("attente"));
    commande(QStringLiteral("c-pay"), std::nullopt, QStringLiteral("payee"));
    commande(QStringLiteral("c-rare"), std::nullopt);
    // Stock is kept in thousandths, so 1000 is one unit, and this sent line has taken it. A
    // further one makes 1 + 1 = 2 against 1. The message gives the whole stock as available, not
    // what is left after the lines in progress.
    ligne(QStringLiteral("l-rare"), QStringLiteral("c-rare"), QStringLiteral("p-rare"), 1, 1000, {.envoye = true});
    reservation(QStringLiteral("t-re"), QStringLiteral("2026-03-30"), QStringLiteral("confirmee"), QStringLiteral("M. Diallo"));
    // A reservation that still waits for confirmation blocks the table like a confirmed one. Its
    // blank name counts as no name, so the message says "un client".
    reservation(QStringLiteral("t-an"), QStringLiteral("2026-04-02"), QStringLiteral("en_attente"), QStringLiteral("  "), QStringLiteral("12:00"));
    struct Cas
    {
        const char *nom;
        std::optional<QString> commande;
        const char *produit;
        std::optional<QString> table;
        const char *code;
        const char *message;
    };
    const Cas cas[] = {
        {"produit inconnu", std::nullopt, "p-x", std::nullopt, "produit_inconnu", "Produit inexistant ou inactif."},
        {"produit inactif", std::nullopt, "p-inactif", std::nullopt, "produit_inconnu", "Produit inexistant ou inactif."},
        {"commande en attente", QStringLiteral("c-att"), "p-1", std::nullopt, "commande_en_attente",
         "Cette commande est en attente : reprenez-la d'abord."},
        {"commande payee", QStringLiteral("c-pay"), "p-1", std::nullopt, "commande_terminee",
         "Cette commande est terminée."},
        {"table inconnue", std::nullopt, "p-1", QStringLiteral("t-x"), "introuvable", "Table introuvable."},
        {"table inactive", std::nullopt, "p-1", QStringLiteral("t-in"), "table_indisponible",
         "La table 6 n'est pas utilisable."},
        {"table fusionnee", std::nullopt, "p-1", QStringLiteral("t-fu"), "table_indisponible",
         "La table 7 n'est pas utilisable."},
        {"table prise par une commande en attente", std::nullopt, "p-1", QStringLiteral("t-pr"), "table_avec_commande",
         "La table 8 a déjà une commande en cours."},
        {"table reservee demain", std::nullopt, "p-1", QStringLiteral("t-re"), "table_reservee",
         "Cette table est réservée pour M. Diallo le 30/03/2026 à 20:30. Gérez-la depuis les réservations."},
        {"reservation sans nom", std::nullopt, "p-1", QStringLiteral("t-an"), "table_reservee",
         "Cette table est réservée pour un client le 02/04/2026 à 12:00. Gérez-la depuis les réservations."},
        // The sent line counts: 1 in progress plus the new one.
        {"stock des lignes en cours", QStringLiteral("c-rare"), "p-rare", std::nullopt, "stock_insuffisant",
         "Stock insuffisant pour Produit p-rare (disponible : 1)."},
        {"plat sans composition", std::nullopt, "plat-vide", std::nullopt, "composition_absente",
         "Le Plat 'Produit plat-vide' n'a pas de composition définie !"},
    };
    // Whole tables are compared rather than single rows, so a stray insert shows up as well as a
    // changed value.
    const auto tablesAvant = tables();
    const auto commandesAvant = commandes();
    const auto lignesAvant = lignes();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Code and message are both read from the caught exception. Without the failure line, a
        // call that is wrongly accepted would go through the checks on the exception unnoticed.
        try {
            service.ajouterProduit(c.commande, QString::fromLatin1(c.produit), c.table);
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &refus) {
            EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
            EXPECT_EQ(refus.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(tables(), tablesAvant);
        EXPECT_EQ(commandes(), commandesAvant);
        EXPECT_EQ(lignes(), lignesAvant);
        EXPECT_TRUE(operations().empty());
    }
}

// A cancelled line no longer counts against the stock.
TEST_F(Lignes, leStockCompteLesLignesEnCoursSeulement)
{
    // Stock for two units. The add brings l-1 to 2, which just fits. If the cancelled line
    // counted, its 5 units would already exceed the stock and this first add would be refused.
    produit(QStringLiteral("p-rare"), 1000, QStringLiteral("Simple"), {.stockMilli = 2000});
    commande(QStringLiteral("c-1"), std::nullopt);
    ligne(QStringLiteral("l-an"), QStringLiteral("c-1"), QStringLiteral("p-rare"), 5, 1000,
          {.statut = QStringLiteral("annulee"), .envoye = true});
    ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-rare"), 1, 1000);
    service.ajouterProduit(QStringLiteral("c-1"), QStringLiteral("p-rare"), std::nullopt);
    EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->quantite(), 2);
    // A third unit would make 3 against a stock of 2, and the line must still read 2 after the
    // refusal.
    EXPECT_THAT([&] { service.ajouterProduit(QStringLiteral("c-1"), QStringLiteral("p-rare"), std::nullopt); },
                LeveCode("stock_insuffisant"));
    EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->quantite(), 2);
}

// The quantity is checked before the line is looked for; only a rise
// checks the stock, on the line's new quantity alone.
TEST_F(Lignes, uneQuantiteChangeSurUneLigneNonEnvoyee)
{
    // Stock for three units, while l-1 and the sent l-2 already hold 2 + 2 = 4. Raising l-1 to 3
    // must still pass further down, which shows that the other line is left out of this check,
    // unlike when a product is added.
    produit(QStringLiteral("p-rare"), 1000, QStringLiteral("Simple"), {.stockMilli = 3000});
    commande(QStringLiteral("c-1"), std::nullopt);
    ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-rare"), 2, 1000);
    ligne(QStringLiteral("l-2"), QStringLiteral("c-1"), QStringLiteral("p-rare"), 2, 1000, {.envoye = true});
    commande(QStringLiteral("c-att"), std::nullopt, QStringLiteral("attente"));
    ligne(QStringLiteral("l-att"), QStringLiteral("c-att"), QStringLiteral("p-1"));
    struct Cas
    {
        const char *ligne;
        qint64 quantite;
        const char *code;
        const char *message;
    };
    // Several cases break two rules at once to fix the order of the checks. The unknown line with
    // quantity 0 is reported as a bad quantity, and with quantity 2 as missing. The sent line is
    // refused even for a decrease from 2 to 1, so being sent counts before the direction of the
    // change.
    const Cas cas[] = {
        {"l-x", 0, "quantite_invalide", "Quantité invalide."},
        {"l-1", 10000, "quantite_invalide", "Quantité invalide."},
        {"l-x", 2, "introuvable", "Article introuvable."},
        {"l-att", 2, "commande_en_attente", "Cette commande est en attente : reprenez-la d'abord."},
        {"l-2", 1, "ligne_envoyee", "Cet article est déjà envoyé en cuisine : ajoutez une nouvelle ligne ou annulez-le."},
        {"l-1", 4, "stock_insuffisant", "Stock insuffisant pour Produit p-rare (disponible : 3)."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        EXPECT_THAT([&] { service.changerQuantite(QString::fromLatin1(c.ligne), c.quantite); },
                    LeveRefus(c.code, c.message));
    }
    // The line already has quantity 2. Setting the same value is accepted and does nothing, so no
    // operation goes out for a change that is none.
    service.changerQuantite(QStringLiteral("l-1"), 2);
    EXPECT_TRUE(operations().empty());

    service.changerQuantite(QStringLiteral("l-1"), 3);
    EXPECT_EQ(payload(), R"({"uuid":"l-1","quantite":3})");
    EXPECT_EQ(operations().back().type(), QStringLiteral("resto.ligne.quantite"));
    // 3 x 1000 for l-1 plus 2 x 1000 for the sent line.
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->totalMineur(), 5000);

    // With the stock emptied, going from 3 down to 1 must still work: a waiter has to be able to
    // correct a line for a product that has run out. The order falls to 1000 + 2000 = 3000.
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 0},
                     base.produitsLocaux().uuid().egal(QStringLiteral("p-rare")));
    service.changerQuantite(QStringLiteral("l-1"), 1);
    EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->totalMineur(), 1000);
    EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->totalMineur(), 3000);
}

// Joining a line obeys the same limit as changing its quantity: 9999 + 1 = 10000 is refused. The
// add does not fall back on a second line for the extra unit.
TEST_F(Lignes, uneLigneJointeNeDepassePas9999)
{
    commande(QStringLiteral("c-1"), std::nullopt);
    ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-other"), 9999, 1);
    // Stock is not tracked for this product, so the stock check cannot be the one that refuses and
    // the quantity limit is what the test reaches.
    produit(QStringLiteral("p-other"), 1, QStringLiteral("Simple"), {.gestionStock = false});
    EXPECT_THAT([&] { service.ajouterProduit(QStringLiteral("c-1"), QStringLiteral("p-other"), std::nullopt); },
                LeveRefus("quantite_invalide", "Quantité invalide."));
    EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->quantite(), 9999);
    EXPECT_TRUE(operations().empty());
}

// The reason's keys as the payload carries them and the text the line keeps.
TEST_F(Lignes, uneLigneEnvoyeeSeRetireAvecSonMotif)
{
    base.inserer(base.motifsAnnulationLocaux(),
                 MotifsAnnulationLocauxCompanion::insert(QStringLiteral("m-casse"), QStringLiteral("casse"), QStringLiteral("Assiette cassée")));
    // This reason says nothing by itself, so it requires a detail, and that detail becomes the
    // text kept on the line in place of the label.
    base.inserer(base.motifsAnnulationLocaux(),
                 MotifsAnnulationLocauxCompanion::insert(QStringLiteral("m-autre"), QStringLiteral("autre"), QStringLiteral("Autre")));
    base.inserer(base.motifsAnnulationLocaux(),
                 MotifsAnnulationLocauxCompanion::insert(QStringLiteral("m-vieux"), QStringLiteral("vieux"), QStringLiteral("Vieux"),
                                                         {.actif = false}));
    // A case is either a refusal, with code and message set, or a success, with payload and texte
    // set; the other pair is null. The loop branches on code.
    struct Cas
    {
        const char *nom;
        MotifChoisi motif;
        const char *payload;
        const char *texte;
        const char *code;
        const char *message;
    };
    // Blank text counts as absent, both for the free reason and for the detail, and accepted text
    // is trimmed before it is stored and sent. When a listed reason is chosen, the free text is
    // dropped, and a detail is dropped too unless the reason is "Autre"; neither reaches the
    // payload.
    const Cas cas[] = {
        {"sans motif", {}, nullptr, nullptr, "motif_article_requis",
         "Indiquez le motif d'annulation d'un article déjà envoyé en cuisine."},
        {"texte blanc", {.libre = QStringLiteral("   ")}, nullptr, nullptr, "motif_article_requis",
         "Indiquez le motif d'annulation d'un article déjà envoyé en cuisine."},
        {"autre sans detail", {.motifUuid = QStringLiteral("m-autre"), .detail = QStringLiteral(" ")}, nullptr, nullptr,
         "precision_requise", "Précisez le motif (« Autre »)."},
        {"motif inconnu", {.motifUuid = QStringLiteral("m-x")}, nullptr, nullptr, "motif_inconnu",
         "Motif d'annulation inconnu ou inactif."},
        {"motif inactif", {.motifUuid = QStringLiteral("m-vieux")}, nullptr, nullptr, "motif_inconnu",
         "Motif d'annulation inconnu ou inactif."},
        {"texte libre", {.libre = QStringLiteral(" Client parti ")}, R"({"uuid":"l-1","motif":"Client parti"})",
         "Client parti", nullptr, nullptr},
        {"motif choisi", {.motifUuid = QStringLiteral("m-casse"), .detail = QStringLiteral("ignoré"), .libre = QStringLiteral("ignoré")},
         R"({"uuid":"l-1","motif_uuid":"m-casse"})", "Assiette cassée", nullptr, nullptr},
        {"autre precise", {.motifUuid = QStringLiteral("m-autre"), .detail = QStringLiteral(" Trop salé ")},
         R"({"uuid":"l-1","motif_uuid":"m-autre","detail":"Trop salé"})", "Trop salé", nullptr, nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // An accepted case cancels l-1 and queues an operation, so the next one needs fresh rows
        // and an empty queue; the refusals check that the queue is empty.
        base.supprimerTout(base.commandesRestoLocales());
        base.supprimerTout(base.commandeRestoLignesLocales());
        base.supprimerTout(base.outboxOps());
        commande(QStringLiteral("c-1"), QStringLiteral("t-4"), QStringLiteral("encours"), {.totalMineur = 2500});
        ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.envoye = true});
        // Keeps the order alive: without a second line, removing l-1 would end the order, which is
        // tested separately.
        ligne(QStringLiteral("l-2"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1000);
        if (c.code) {
            EXPECT_THAT([&] { service.supprimerLigne(QStringLiteral("l-1"), c.motif); }, LeveRefus(c.code, c.message));
            EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->statut(), QStringLiteral("encours"));
            EXPECT_TRUE(operations().empty());
            continue;
        }
        service.supprimerLigne(QStringLiteral("l-1"), c.motif);
        EXPECT_EQ(operations().back().type(), QStringLiteral("resto.ligne.supprimer"));
        EXPECT_EQ(payload(), c.payload);
        // A line the kitchen has had is kept with the status "annulee" and its reason, while an
        // unsent line is deleted. Its 1500 leaves the total: 2500 - 1500 = 1000.
        EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->statut(), QStringLiteral("annulee"));
        EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->motifAnnulation(), QString::fromUtf8(c.texte));
        EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->totalMineur(), 1000);
    }
}

// A line the kitchen never had goes whatever reason is given, with the
// right of a plain removal; the order's only line takes the order with it,
// and an order the kitchen has stays, cancelled, with its cancelled line.
TEST_F(Lignes, laSeuleLigneEmporteLaCommande)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> table;
        bool envoyee;
        bool autreLigne;
        const char *statutTable;
        const char *payload;
    };
    // The same reason is passed in the four cases, but the payload carries it just for the sent
    // line. In the takeaway case t-4 stays "occupee" because the order has no link to it; the
    // table is freed when its order ends, not when a mere line goes.
    const Cas cas[] = {
        {"une ligne parmi d'autres", QStringLiteral("t-4"), false, true, "occupee", R"({"uuid":"l-1"})"},
        {"seule ligne a emporter", std::nullopt, false, false, "occupee", R"({"uuid":"l-1"})"},
        {"seule ligne a table", QStringLiteral("t-4"), false, false, "libre", R"({"uuid":"l-1"})"},
        {"seule ligne envoyee", QStringLiteral("t-4"), true, false, "libre", R"({"uuid":"l-1","motif":"Rupture"})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.commandesRestoLocales());
        base.supprimerTout(base.commandeRestoLignesLocales());
        base.supprimerTout(base.outboxOps());
        // Two of the cases free t-4, so it is set back to occupied before the snapshot is taken.
        base.mettreAJour(base.tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = QStringLiteral("occupee")},
                         base.tablesRestoLocales().uuid().egal(QStringLiteral("t-4")));
        commande(QStringLiteral("c-1"), c.table, QStringLiteral("encours"), {.totalMineur = 2500});
        ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.envoye = c.envoyee});
        if (c.autreLigne)
            ligne(QStringLiteral("l-2"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1000);
        // The three snapshots come before the removal, since two of the rows may be gone
        // afterwards and the undo record must hold them as they were.
        const std::string commandeAvant = json(commandeLue(QStringLiteral("c-1")));
        const std::string ligneAvant = json(ligneLue(QStringLiteral("l-1")));
        const std::string tableAvant = json(tableLue(QStringLiteral("t-4")));

        service.supprimerLigne(QStringLiteral("l-1"), {.libre = QStringLiteral("Rupture")});

        EXPECT_EQ(payload(), c.payload);
        EXPECT_EQ(tableLue(QStringLiteral("t-4"))->statut(), QString::fromLatin1(c.statutTable));
        std::string attendue = R"({"multi":[{"table":"commande_resto_lignes_locales","uuid":"l-1","ligne":)" + ligneAvant
            + R"(},{"table":"commandes_resto_locales","uuid":"c-1","ligne":)" + commandeAvant + "}";
        // The table enters the undo record last, and just when the removal ended an order that had
        // one. In the other cases it was not changed and must not be listed.
        if (!c.autreLigne && c.table)
            attendue += R"(,{"table":"tables_resto_locales","uuid":"t-4","ligne":)" + tableAvant + "}";
        EXPECT_EQ(annulation(), attendue + "]}");
        const auto restante = commandeLue(QStringLiteral("c-1"));
        if (c.autreLigne) {
            EXPECT_FALSE(ligneLue(QStringLiteral("l-1")));
            EXPECT_EQ(restante->totalMineur(), 1000);
        } else if (c.envoyee) {
            // Stops the test if the order is gone, since the lines below read through the
            // optional.
            ASSERT_TRUE(restante);
            EXPECT_EQ(restante->statut(), QStringLiteral("annulee"));
            EXPECT_EQ(restante->totalMineur(), 0);
            EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->statut(), QStringLiteral("annulee"));
            EXPECT_EQ(ligneLue(QStringLiteral("l-1"))->motifAnnulation(), QStringLiteral("Rupture"));
        } else {
            // Nothing reached the kitchen, so there is nothing to keep a record of: the order and
            // its line are both deleted.
            EXPECT_FALSE(restante);
            EXPECT_TRUE(lignes().empty());
        }
    }
}

// A missing line or order is reported before the rights; the right asked
// depends on whether the kitchen has the line.
TEST_F(Lignes, leRetraitDemandeLeDroitSelonLEnvoi)
{
    // With no right at all, the two missing rows are still reported as missing. If rights were
    // checked first, both calls would end in "droit_insuffisant".
    base.supprimerTout(base.droitsLocaux());
    commande(QStringLiteral("c-1"), std::nullopt);
    ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-1"));
    ligne(QStringLiteral("l-2"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.envoye = true});
    // Its order c-x does not exist, which gives the second kind of "introuvable": the line is
    // found and the order is not.
    ligne(QStringLiteral("l-orpheline"), QStringLiteral("c-x"), QStringLiteral("p-1"));
    EXPECT_THAT([&] { service.supprimerLigne(QStringLiteral("l-x")); }, LeveRefus("introuvable", "Article introuvable."));
    EXPECT_THAT([&] { service.supprimerLigne(QStringLiteral("l-orpheline")); },
                LeveRefus("introuvable", "Commande introuvable."));
    // The right to cancel after preparation does not include the lighter one: it is refused for
    // l-1, which the kitchen never had.
    accorder({QStringLiteral("resto.ventes.annuler_apres_preparation")});
    EXPECT_THAT([&] { service.supprimerLigne(QStringLiteral("l-1")); }, LeveRefus("droit_insuffisant", droitRefuse));
    base.supprimerTout(base.droitsLocaux());
    accorder({QStringLiteral("resto.ventes.supprimer_ligne")});
    // The reason is filled in so that a missing one cannot explain the refusal of the sent line.
    EXPECT_THAT([&] { service.supprimerLigne(QStringLiteral("l-2"), {.libre = QStringLiteral("x")}); },
                LeveRefus("droit_insuffisant", droitRefuse));
    // The same right now lets the unsent line go, and no reason has to be given for it.
    service.supprimerLigne(QStringLiteral("l-1"));
    EXPECT_FALSE(ligneLue(QStringLiteral("l-1")));
}

// Serving a sent line moves the order's kitchen state and the table as far
// as what is left to serve allows.
TEST_F(Lignes, servirUneLigneFaitAvancerLaTable)
{
    struct Cas
    {
        const char *nom;
        const char *statutTable;
        bool autreAServir;
        const char *tableApres;
        std::optional<QString> cuisineApres;
    };
    // With nothing left to serve, a table that was ready or partly served becomes "servie"; with a
    // line left, it becomes or stays "partiellement_servie". A table marked "occupee" does not
    // move, although the order's kitchen state still goes to "servie". While a line is left, that
    // state stays "prete".
    const Cas cas[] = {
        {"derniere ligne, table prete", "prete", false, "servie", QStringLiteral("servie")},
        {"derniere ligne, table partiellement servie", "partiellement_servie", false, "servie", QStringLiteral("servie")},
        {"une de deux, table prete", "prete", true, "partiellement_servie", QStringLiteral("prete")},
        {"une de deux, table en preparation", "en_preparation", true, "partiellement_servie", QStringLiteral("prete")},
        {"derniere ligne, table occupee", "occupee", false, "occupee", QStringLiteral("servie")},
        {"une de deux, table partiellement servie", "partiellement_servie", true, "partiellement_servie",
         QStringLiteral("prete")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.commandesRestoLocales());
        base.supprimerTout(base.commandeRestoLignesLocales());
        base.supprimerTout(base.outboxOps());
        base.mettreAJour(base.tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = QString::fromLatin1(c.statutTable)},
                         base.tablesRestoLocales().uuid().egal(QStringLiteral("t-4")));
        commande(QStringLiteral("c-1"), QStringLiteral("t-4"), QStringLiteral("encours"),
                 {.statutCuisine = QStringLiteral("prete"), .dernierLot = 1});
        ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.envoye = true});
        // This line, the cancelled one and the unsent one must not count as left to serve. If one
        // of them did, the cases on the last line would end in "partiellement_servie" instead of
        // "servie".
        ligne(QStringLiteral("l-servie"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.envoye = true, .servie = true});
        ligne(QStringLiteral("l-annulee"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500,
              {.statut = QStringLiteral("annulee"), .envoye = true});
        ligne(QStringLiteral("l-non-envoyee"), QStringLiteral("c-1"), QStringLiteral("p-1"));
        if (c.autreAServir)
            ligne(QStringLiteral("l-2"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.envoye = true});

        service.marquerLigneServie(QStringLiteral("l-1"));

        EXPECT_TRUE(ligneLue(QStringLiteral("l-1"))->servie());
        EXPECT_EQ(tableLue(QStringLiteral("t-4"))->statut(), QString::fromLatin1(c.tableApres));
        EXPECT_EQ(commandeLue(QStringLiteral("c-1"))->statutCuisine(), c.cuisineApres);
        EXPECT_EQ(payload(), R"({"uuid":"l-1"})");
        EXPECT_EQ(operations().back().type(), QStringLiteral("resto.ligne.servie"));
    }
    // Serving a line twice is accepted without effect. The queue was emptied at the start of the
    // last pass, so the single operation is the one from that pass.
    service.marquerLigneServie(QStringLiteral("l-1"));
    EXPECT_EQ(operations().size(), 1u);
}

// A stale screen must not move the table of an order that is over: the
// table may already serve another order.
TEST_F(Lignes, servirSurUneCommandeTermineeEstRefuse)
{
    struct Cas
    {
        const char *ligne;
        const char *code;
        const char *message;
    };
    // The paid, the cancelled and the open order share t-4, the situation in which a late tap on
    // an old line could move the table of the current order.
    commande(QStringLiteral("c-pay"), QStringLiteral("t-4"), QStringLiteral("payee"));
    ligne(QStringLiteral("l-pay"), QStringLiteral("c-pay"), QStringLiteral("p-1"), 1, 1500, {.envoye = true});
    commande(QStringLiteral("c-an"), QStringLiteral("t-4"), QStringLiteral("annulee"));
    ligne(QStringLiteral("l-an"), QStringLiteral("c-an"), QStringLiteral("p-1"), 1, 1500, {.envoye = true});
    commande(QStringLiteral("c-1"), QStringLiteral("t-4"), QStringLiteral("encours"));
    ligne(QStringLiteral("l-1"), QStringLiteral("c-1"), QStringLiteral("p-1"));
    // The lines of the two finished orders were sent and not yet served, so the state of the order
    // is the sole reason to refuse them.
    const Cas cas[] = {
        {"l-x", "introuvable", "Article introuvable."},
        {"l-1", "ligne_non_envoyee", "Cet article n'a pas encore été envoyé en cuisine."},
        {"l-pay", "commande_terminee", "Cette commande est terminée."},
        {"l-an", "commande_terminee", "Cette commande est terminée."},
    };
    // "prete" is a state that serving a line would move on, as the previous test shows, so finding
    // it unchanged at the end means something.
    base.mettreAJour(base.tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = QStringLiteral("prete")},
                     base.tablesRestoLocales().uuid().egal(QStringLiteral("t-4")));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.ligne);
        EXPECT_THAT([&] { service.marquerLigneServie(QString::fromLatin1(c.ligne)); }, LeveRefus(c.code, c.message));
    }
    EXPECT_EQ(tableLue(QStringLiteral("t-4"))->statut(), QStringLiteral("prete"));
    EXPECT_FALSE(ligneLue(QStringLiteral("l-pay"))->servie());
    EXPECT_TRUE(operations().empty());
}

// Unsent lines first, then by batch, then by uuid; the list follows changes.
TEST_F(Lignes, lesLignesSeLisentParLotPuisUuid)
{
    commande(QStringLiteral("c-1"), std::nullopt);
    // The lines are inserted out of order and l-a after l-b, so neither insertion order nor uuid
    // alone gives the expected list: l-z is unsent, l-c is in batch 1, then l-a and l-b share
    // batch 2 and go by uuid.
    ligne(QStringLiteral("l-b"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.lotCuisine = 2, .envoye = true});
    ligne(QStringLiteral("l-c"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.lotCuisine = 1, .envoye = true});
    ligne(QStringLiteral("l-a"), QStringLiteral("c-1"), QStringLiteral("p-1"), 1, 1500, {.lotCuisine = 2, .envoye = true});
    ligne(QStringLiteral("l-z"), QStringLiteral("c-1"), QStringLiteral("p-1"));
    // Belongs to another order and must not appear in the observed list.
    ligne(QStringLiteral("l-autre"), QStringLiteral("c-2"), QStringLiteral("p-1"));
    QStringList lues;
    // The callback receives the full list, not the difference, so the collected uuids are cleared
    // first. It has already run once when registration returns.
    const auto observation = service.observerLignes(QStringLiteral("c-1"), [&](const std::vector<CommandeRestoLigneLocale> &liste) {
        lues.clear();
        for (const auto &l : liste)
            lues.append(l.uuid());
    });
    EXPECT_EQ(lues, (QStringList{"l-z", "l-c", "l-a", "l-b"}));
    // A change of quantity does not move the line: the sort depends on batch and uuid, not on the
    // latest edit.
    service.changerQuantite(QStringLiteral("l-z"), 2);
    EXPECT_EQ(lues, (QStringList{"l-z", "l-c", "l-a", "l-b"}));
    service.supprimerLigne(QStringLiteral("l-z"));
    EXPECT_EQ(lues, (QStringList{"l-c", "l-a", "l-b"}));
}
