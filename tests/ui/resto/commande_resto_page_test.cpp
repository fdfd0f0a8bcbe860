/*
 * Runs the restaurant order screen against a local database, from the first product added to
 * payment, hold, transfer or cancellation. Tests act either through the screen's controls or
 * through the restaurant service and the database, the latter to play another screen or prepare a
 * state. They then compare what is displayed with what is stored: order, table status, sales and
 * the recorded operations. Screens, dialogs and messages appear asynchronously, so a step that
 * opens or closes one is followed by a wait before the next check.
 */
#include "tests/ui/resto/ecran_commande.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "resto/resto_service.h"
#include "tests/support/attendre_que.h"
#include "ui/caisse/paiement_page.h"
#include "ui/caisse/ticket_page.h"
#include "ui/resto/commande_resto_page.h"
#include "ui/resto/resto_de.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

#include <algorithm>

using testing::ElementsAre;

namespace {

// Keeps the order in which the operations were recorded, so a test can compare the whole sequence
// and notice a missing or surplus one.
QStringList typesEnvoyes(EcranCommande &ecran)
{
    QStringList types;
    for (const OutboxOp &operation : ecran.operations())
        types << operation.type();
    return types;
}

// Reaches the service through the session controller of the screen under test, so a change made
// here acts on the same session and database as the page.
RestoService &resto(EcranCommande &ecran)
{
    return restoDe(ecran.banc.controleur());
}

// An order of table 5 holding two chickens (7 000), opened on screen.
QString commandeServie(EcranCommande &ecran)
{
    ecran.table(QStringLiteral("t-5"), QStringLiteral("5"));
    ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500);
    // With no order given, the first call creates one and returns its identifier. The second call
    // passes it back, so the same product is added to that order and no second order is opened.
    const QString uuid = resto(ecran).ajouterProduit(std::nullopt, QStringLiteral("poulet"), QStringLiteral("t-5"));
    resto(ecran).ajouterProduit(uuid, QStringLiteral("poulet"), QStringLiteral("t-5"));
    ecran.ouvrirCommande(uuid, QStringLiteral("t-5"));
    return uuid;
}

// Waits for the ticket page, then for its button, since the page can be on top before the button
// shows. The assertions only leave this helper, so a failure here does not stop the calling test
// by itself.
void fermerTicket(EcranCommande &ecran)
{
    ASSERT_TRUE(attendreQue([&] { return dynamic_cast<TicketPage *>(ecran.sommet()) != nullptr; }, "le ticket"));
    QPushButton *nouvelle = nullptr;
    ASSERT_TRUE(attendreQue(
        [&] {
            // Looked up again at each poll, because the button may not exist yet when the page
            // arrives.
            nouvelle = ecran.sommet()->findChild<QPushButton *>(QStringLiteral("nouvelleVente"));
            return nouvelle && nouvelle->isVisible();
        },
        "le bouton Nouvelle vente"));
    nouvelle->click();
}

// Follows one table through its whole life: empty screen, products, kitchen, payment in two means,
// and release of the table. Each stage checks the screen and then what was stored.
TEST(CommandeRestoPage, uneTableSeRemplitPartEnCuisineEtSePaieALaCaisseQuiLaLibere)
{
    EcranCommande ecran;
    ecran.table(QStringLiteral("t-5"), QStringLiteral("5"));
    ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500);
    ecran.plat(QStringLiteral("bissap"), QStringLiteral("Jus de bissap"), 1000, QStringLiteral("Boisson"));
    // Opened without an order: nothing is created until a product is clicked. Hence the empty
    // menu, the invitation and the disabled buttons that follow.
    ecran.ouvrirCommande(std::nullopt, QStringLiteral("t-5"));

    EXPECT_EQ(ecran.titre(), QStringLiteral("Table 5"));
    EXPECT_TRUE(ecran.menu().isEmpty());
    EXPECT_EQ(ecran.invitation(), QStringLiteral("Cliquez sur un article pour démarrer la commande."));
    EXPECT_EQ(ecran.total(), QStringLiteral("Total ") + fcfaResto("0"));
    EXPECT_FALSE(ecran.bouton("cuisine")->isEnabled());
    EXPECT_FALSE(ecran.bouton("encaisser")->isEnabled());
    // The juice comes first although the chicken was inserted before it, so the list does not
    // follow insertion. A category, when there is one, precedes the price.
    EXPECT_THAT(ecran.resultats(),
                ElementsAre(QStringLiteral("Jus de bissap | Boisson  -  ") + fcfaResto("1 000"),
                            QStringLiteral("Poulet braisé | ") + fcfaResto("3 500")));

    ecran.ajouter(QStringLiteral("Poulet braisé"));
    ecran.presserLigne(0, "plus");
    ecran.chercher(QStringLiteral("bissap"));
    EXPECT_THAT(ecran.resultats(), ElementsAre(QStringLiteral("Jus de bissap | Boisson  -  ") + fcfaResto("1 000")));
    ecran.ajouter(QStringLiteral("Jus de bissap"));

    const CommandeRestoLocale commande = ecran.seuleCommande();
    EXPECT_EQ(commande.tableUuid(), QStringLiteral("t-5"));
    // The table became occupied with the first product, with no action on the table itself.
    EXPECT_EQ(ecran.db().tablesRestoLocales().trouver(QStringLiteral("t-5"))->statut(), QStringLiteral("occupee"));
    EXPECT_THAT(ecran.menu(), ElementsAre("attente", "changerTable", "transferer", "annuler"));
    const QString pasEnvoye = QStringLiteral("Pas encore envoyé");
    std::vector<EcranCommande::Ligne> lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 2u);
    // Sorted by title because the test takes no position on the order of two unsent lines.
    std::sort(lignes.begin(), lignes.end(), [](const auto &a, const auto &b) { return a.titre < b.titre; });
    // At quantity 1 the minus button is shown but inactive, so a line cannot be brought to zero
    // that way. At quantity 2, on the next line checked, it works.
    EXPECT_EQ(lignes[0], (EcranCommande::Ligne{QStringLiteral("1 x Jus de bissap"), pasEnvoye, fcfaResto("1 000"),
                                               QStringLiteral("nouvelle"), {"moins(inactif)", "plus", "retirer"}}));
    EXPECT_EQ(lignes[1], (EcranCommande::Ligne{QStringLiteral("2 x Poulet braisé"), pasEnvoye, fcfaResto("7 000"),
                                               QStringLiteral("nouvelle"), {"moins", "plus", "retirer"}}));
    // 2 × 3 500 for the chicken plus 1 000 for the juice.
    EXPECT_EQ(ecran.total(), QStringLiteral("Total ") + fcfaResto("8 000"));

    ecran.presser("cuisine");
    QDialog *bon = ecran.dialogue("bonCuisine");
    ASSERT_NE(bon, nullptr);
    EXPECT_EQ(bon->windowTitle(), QStringLiteral("Envoyé en cuisine"));
    EXPECT_TRUE(bon->findChild<QPlainTextEdit *>(QStringLiteral("texteBon"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("CUISINE\nTable 5\n")));
    // The ticket dialog has to be gone before the screen behind it is used again.
    bon->findChild<QPushButton *>(QStringLiteral("fermer"))->click();
    ASSERT_TRUE(attendreQue([&] { return !bon->isVisible(); }, "le bon fermé"));
    ecran.activer();
    // Once sent, both lines carry batch 1 and lose their quantity buttons; serving and removing
    // remain.
    for (const EcranCommande::Ligne &ligne : ecran.lignes()) {
        EXPECT_EQ(ligne.sousTitre, QStringLiteral("Cuisine lot 1"));
        EXPECT_EQ(ligne.etat, QStringLiteral("envoyee"));
        EXPECT_EQ(ligne.boutons, QStringList({"servi", "retirer"}));
    }
    // Sending adds the "prete" and "servie" entries, which were absent while nothing had gone to
    // the kitchen.
    EXPECT_THAT(ecran.menu(), ElementsAre("attente", "changerTable", "transferer", "prete", "servie", "annuler"));

    ecran.presser("encaisser");
    ASSERT_TRUE(attendreQue([&] { return ecran.formulaire() != nullptr; }, "la page de paiement"));
    EXPECT_EQ(ecran.texte("totalDu"), fcfaResto("8 000"));
    // Two means of payment that together make the exact total: 5 000 + 3 000 = 8 000.
    ecran.taper(QStringLiteral("especes"), QStringLiteral("5000"));
    ecran.taper(QStringLiteral("orange"), QStringLiteral("3000"));
    ecran.valider();
    fermerTicket(ecran);

    // Back where the order screen was opened from.
    ASSERT_TRUE(attendreQue([&] { return ecran.sommet() == ecran.salle; }, "le retour à la salle"));
    EXPECT_EQ(ecran.seuleCommande().statut(), QStringLiteral("payee"));
    EXPECT_EQ(ecran.db().tablesRestoLocales().trouver(QStringLiteral("t-5"))->statut(), QStringLiteral("libre"));
    // Each means of payment must have its own stored row with its own amount, in whatever order
    // the rows are read.
    std::vector<std::pair<QString, qint64>> payes;
    for (const VentePaiementLocal &paye : ecran.db().selectionner(ecran.db().ventePaiementsLocaux()))
        payes.emplace_back(paye.moyenCode(), paye.montantMineur());
    EXPECT_THAT(payes, testing::UnorderedElementsAre(std::pair{QStringLiteral("especes"), qint64(5000)},
                                                      std::pair{QStringLiteral("orange"), qint64(3000)}));
    // The second chicken is a quantity change and not another addition, and a payment by two means
    // is still one sale. Table status changes record no operation of their own.
    EXPECT_THAT(typesEnvoyes(ecran), ElementsAre("resto.ligne.ajouter", "resto.ligne.quantite", "resto.ligne.ajouter",
                                                 "resto.cuisine.envoyer", "vente.creer"));
    // The sale names the order it settles, which links the last operation to the order created at
    // the start.
    EXPECT_EQ(ecran.payload(ecran.operations().back())["commande_uuid"], commande.uuid().toStdString());
}

// The order through the payment page: what the sale leaves of the order and
// of its table, and whether the order screen stays.
// At 1280 × 720 the products once showed in a strip of two rows over the
// empty rest of the page.
TEST(CommandeRestoPage, lesProduitsOccupentLaHauteurQueLaCommandeLaisse)
{
    EcranCommande ecran;
    // The size is set before the order opens, so the page is laid out at that size from the start.
    ecran.fenetre.resize(1280, 720);
    ecran.table(QStringLiteral("t-5"), QStringLiteral("5"));
    // Eight products are twice the four rows required below, so the list has enough content to
    // fill the height it is given.
    for (int i = 0; i < 8; ++i)
        ecran.plat(QStringLiteral("plat-%1").arg(i), QStringLiteral("Plat %1").arg(i), 1000 + i);
    ecran.ouvrirCommande(std::nullopt, QStringLiteral("t-5"));

    auto *defilement = ecran.trouver<QScrollArea>(QStringLiteral("defilementResultats"));
    auto *ligne = ecran.trouver<QWidget>(QStringLiteral("resultat"));
    ASSERT_TRUE(defilement && ligne);
    // Before the first layout a row has no height, and comparing with four times zero would prove
    // nothing. The wait ensures that real sizes are measured.
    ASSERT_TRUE(attendreQue([&] { return defilement->isVisible() && ligne->height() > 0; }, "la liste des produits"));
    EXPECT_GE(defilement->height(), 4 * ligne->height()) << defilement->height() << " px for rows of "
                                                          << ligne->height();
    auto *encaisser = ecran.bouton("encaisser");
    // Translates the button's rectangle into window coordinates and requires all of it to be
    // inside. The product list may take the free height, but not by pushing the payment button out
    // of view.
    EXPECT_TRUE(ecran.fenetre.rect().contains(QRect(encaisser->mapTo(&ecran.fenetre, QPoint()), encaisser->size())));
}

// Each case starts from an order of 7 000 on table 5, types amounts, lets another screen act, then
// validates if it can. It compares the message, the stored statuses and the screen left on top.
TEST(CommandeRestoPage, lePaiementDecideDuStatutDeLaCommandeEtDuRetourALEcran)
{
    struct Cas
    {
        const char *nom;
        std::vector<std::pair<const char *, const char *>> montants;
        // Done to the order by another screen while the payment page is open.
        std::function<void(EcranCommande &, const QString &)> entreTemps;
        // Whether the amounts typed allow validation, judged by the button alone. A change made
        // elsewhere leaves it enabled, and the refusal then comes when validating.
        bool validable;
        const char *erreur;
        const char *statut;
        const char *statutTable;
        // True when the order screen must be gone at the end and the room view back on top.
        bool ecranFerme;
    };
    const auto rien = [](EcranCommande &, const QString &) {};
    // A hold leaves the order alive, so its screen returns. An order already paid has nothing left
    // to edit, so its screen closes even though this payment was refused.
    const std::vector<Cas> cas = {
        {"payée en espèces", {{"especes", "7000"}}, rien, true, "", "payee", "libre", true},
        {"payée en espèces et mobile money", {{"especes", "2000"}, {"orange", "5000"}}, rien, true, "", "payee", "libre",
         true},
        {"payée en partie", {{"especes", "5000"}}, rien, false, "", "encours", "occupee", false},
        {"mise en attente entre-temps",
         {{"especes", "7000"}},
         [](EcranCommande &ecran, const QString &uuid) { resto(ecran).mettreEnAttente(uuid); },
         true,
         "Cette commande est en attente : reprenez-la avant de l'encaisser.",
         "attente",
         "occupee",
         false},
        {"encaissée ailleurs entre-temps",
         {{"especes", "7000"}},
         [](EcranCommande &ecran, const QString &uuid) {
             // Writes the status directly and bypasses the service, so nothing else follows from
             // it: the table stays occupied and no sale exists. That is why this case expects
             // "occupee" next to "payee".
             ecran.db().mettreAJour(ecran.db().commandesRestoLocales(),
                                    CommandesRestoLocalesCompanion{.statut = QStringLiteral("payee")},
                                    ecran.db().commandesRestoLocales().uuid().egal(uuid));
         },
         true,
         "Cette commande est déjà encaissée ou annulée.",
         "payee",
         "occupee",
         true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCommande ecran;
        const QString uuid = commandeServie(ecran);
        ecran.presser("encaisser");
        ASSERT_TRUE(attendreQue([&] { return ecran.formulaire() != nullptr; }, "la page de paiement"));
        for (const auto &[moyen, montant] : c.montants)
            ecran.taper(QString::fromUtf8(moyen), QString::fromUtf8(montant));
        // Runs after the amounts are typed and before validation, so the payment page was opened
        // on an order that was still payable.
        c.entreTemps(ecran, uuid);
        EXPECT_EQ(ecran.boutonValider()->isEnabled(), c.validable);
        if (c.validable)
            ecran.valider();
        // A case with a message or an amount too small stays on the payment page, which is then
        // left by its back button. Otherwise the sale went through and its ticket has to be
        // closed.
        if (*c.erreur || !c.validable) {
            EXPECT_EQ(ecran.texte("erreur"), QString::fromUtf8(c.erreur));
            ASSERT_NE(ecran.formulaire(), nullptr);
            ecran.sommet()->findChild<QToolButton *>(QStringLiteral("retour"))->click();
        } else {
            fermerTicket(ecran);
        }
        // A null value here means that the order screen itself is expected on top, which the wait
        // below tests through commande().
        QWidget *attendu = c.ecranFerme ? ecran.salle : nullptr;
        ASSERT_TRUE(attendreQue(
            [&] { return attendu ? ecran.sommet() == attendu : ecran.commande() != nullptr; }, "l'écran attendu"));
        EXPECT_EQ(ecran.seuleCommande().statut(), QString::fromUtf8(c.statut));
        EXPECT_EQ(ecran.db().tablesRestoLocales().trouver(QStringLiteral("t-5"))->statut(),
                  QString::fromUtf8(c.statutTable));
        // A paid order does not always mean a sale from here: when it was paid elsewhere, the case
        // has a message and the sales table must remain empty.
        const bool vendue = std::string(c.statut) == "payee" && !*c.erreur;
        EXPECT_EQ(ecran.db().selectionner(ecran.db().ventesLocales()).size(), vendue ? 1u : 0u);
    }
}

// The title comes from the table, or says that the order is to take away. Names with tags in them
// check that titles and lines show their text as it is.
TEST(CommandeRestoPage, leTitreDitLaTableOuLAEmporterEtLeNomResteDuTexte)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> table;
        const char *titre;
    };
    const std::vector<Cas> cas = {
        {"table numérotée", QStringLiteral("t-5"), "Table 5"},
        {"table nommée", QStringLiteral("t-12"), "Table 12 - <b>Salon</b>"},
        {"à emporter", std::nullopt, "À emporter"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCommande ecran;
        ecran.table(QStringLiteral("t-5"), QStringLiteral("5"));
        ecran.table(QStringLiteral("t-12"), QStringLiteral("12"), QStringLiteral("libre"), QStringLiteral("<b>Salon</b>"));
        ecran.plat(QStringLiteral("poulet"), QStringLiteral("<i>Poulet</i>"), 3500);
        ecran.ouvrirCommande(std::nullopt, c.table);
        EXPECT_EQ(ecran.titre(), QString::fromUtf8(c.titre));
        // The label returns the same string whatever its format, so comparing the text would not
        // reveal that tags are rendered. The format has to be checked as well.
        EXPECT_EQ(ecran.commande()->findChild<QLabel *>(QStringLiteral("titre"))->textFormat(), Qt::PlainText);

        ecran.ajouter(QStringLiteral("<i>Poulet</i>"));
        const CommandeRestoLocale commande = ecran.seuleCommande();
        EXPECT_EQ(commande.tableUuid(), c.table);
        // Adding a product creates the order, and the title must not change when the screen passes
        // from no order to a stored one.
        EXPECT_EQ(ecran.titre(), QString::fromUtf8(c.titre));
        ASSERT_EQ(ecran.lignes().size(), 1u);
        EXPECT_EQ(ecran.lignes()[0].titre, QStringLiteral("1 x <i>Poulet</i>"));
        auto *titreLigne = ecran.commande()->findChild<QLabel *>(QStringLiteral("titreLigne"));
        EXPECT_EQ(titreLigne->textFormat(), Qt::PlainText);
        // A take-away order has no table to leave.
        EXPECT_EQ(ecran.menu().contains(QStringLiteral("changerTable")), c.table.has_value());
    }
}

// Builds an order with one unsent line and two sent batches, then compares the buttons for each
// set of removal rights. Removing before and after the kitchen depends on two separate rights.
TEST(CommandeRestoPage, lesBoutonsDUneLigneSuiventSonEnvoiEtLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droitsRetrait;
        // Buttons expected on the unsent line, then in the next field those on a line sent and not
        // yet served.
        QStringList nouvelle;
        QStringList envoyee;
    };
    // The quantity buttons are there in all three cases, whatever the removal rights. Only
    // "retirer" comes and goes, on the unsent line with one right and on the sent line with the
    // other.
    const std::vector<Cas> cas = {
        {"tous les droits",
         {droits::resto_ventes_supprimer_ligne, droits::resto_ventes_annuler_apres_preparation},
         {"moins", "plus", "retirer"},
         {"servi", "retirer"}},
        {"retrait avant cuisine seulement", {droits::resto_ventes_supprimer_ligne}, {"moins", "plus", "retirer"}, {"servi"}},
        {"retrait après cuisine seulement",
         {droits::resto_ventes_annuler_apres_preparation},
         {"moins", "plus"},
         {"servi", "retirer"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The right to create sales is granted in each case, since adding, sending and changing
        // quantities are not what varies here.
        EcranCommande ecran(QStringList{droits::resto_vente_create} + c.droitsRetrait);
        ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500);
        ecran.plat(QStringLiteral("bissap"), QStringLiteral("Jus de bissap"), 1000);
        // Gives batch 1 to the chicken and batch 2 to the juice. The chicken added afterwards
        // starts a new line, because the earlier one has already gone to the kitchen.
        const QString uuid = resto(ecran).ajouterProduit(std::nullopt, QStringLiteral("poulet"), std::nullopt);
        resto(ecran).envoyerEnCuisine(uuid);
        resto(ecran).ajouterProduit(uuid, QStringLiteral("bissap"), std::nullopt);
        resto(ecran).envoyerEnCuisine(uuid);
        resto(ecran).ajouterProduit(uuid, QStringLiteral("poulet"), std::nullopt);
        // Raises the unsent line alone to 3, which makes it recognisable by its title and leaves
        // room for the minus button to act.
        for (const CommandeRestoLigneLocale &ligne : resto(ecran).lignes(uuid))
            if (!ligne.envoye())
                resto(ecran).changerQuantite(ligne.uuid(), 3);
        ecran.ouvrirCommande(uuid, std::nullopt);

        // Unsent first, then by batch.
        const std::vector<EcranCommande::Ligne> lignes = ecran.lignes();
        // Three lines are expected: index 0 is the unsent chicken, 1 the chicken of batch 1 and 2
        // the juice of batch 2. The indexes used below rely on this order.
        ASSERT_EQ(lignes.size(), 3u);
        EXPECT_EQ(lignes[0].titre, QStringLiteral("3 x Poulet braisé"));
        EXPECT_EQ(lignes[0].boutons, c.nouvelle);
        EXPECT_EQ(lignes[2].titre, QStringLiteral("1 x Jus de bissap"));
        EXPECT_EQ(lignes[2].sousTitre, QStringLiteral("Cuisine lot 2"));
        EXPECT_EQ(lignes[2].etat, QStringLiteral("envoyee"));
        EXPECT_EQ(lignes[2].boutons, c.envoyee);

        // Goes from 3 to 2. The wait reads the lines again at each poll, as the list is refreshed
        // after the change is stored.
        ecran.presserLigne(0, "moins");
        ASSERT_TRUE(attendreQue([&] { return ecran.lignes().at(0).titre == QStringLiteral("2 x Poulet braisé"); },
                                "la quantité baissée"));
        ecran.presserLigne(2, "servi");
        ASSERT_TRUE(attendreQue([&] { return ecran.lignes().at(2).sousTitre == QStringLiteral("Cuisine lot 2  -  servi"); },
                                "la ligne servie"));
        EXPECT_EQ(ecran.lignes().at(2).etat, QStringLiteral("servie"));
        // Serving uses up the "servi" button. What remains is "retirer" for a user who may cancel
        // after the kitchen, and nothing for the others.
        EXPECT_EQ(ecran.lignes().at(2).boutons,
                  c.envoyee.contains(QStringLiteral("retirer")) ? QStringList{"retirer"} : QStringList{});
    }
}

// A sent line is cancelled with a reason and stays visible, whereas an unsent one disappears
// without a question. Both are on the same order, so the two outcomes are compared side by side.
TEST(CommandeRestoPage, retirerUneLigneEnvoyeeDemandeUnMotifEtLaGardeAnnulee)
{
    EcranCommande ecran;
    ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500);
    ecran.plat(QStringLiteral("bissap"), QStringLiteral("Jus de bissap"), 1000);
    // The angle brackets in the label check that the reason is displayed as typed and not read as
    // markup.
    ecran.db().inserer(ecran.db().motifsAnnulationLocaux(),
                       MotifsAnnulationLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("froid"),
                                                               QStringLiteral("Plat <froid>")));
    const QString uuid = resto(ecran).ajouterProduit(std::nullopt, QStringLiteral("poulet"), std::nullopt);
    resto(ecran).envoyerEnCuisine(uuid);
    resto(ecran).ajouterProduit(uuid, QStringLiteral("bissap"), std::nullopt);
    ecran.ouvrirCommande(uuid, std::nullopt);
    ASSERT_EQ(ecran.lignes().size(), 2u);

    // Dismissing the chooser leaves the line.
    ecran.presserLigne(1, "retirer");
    QDialog *choix = ecran.dialogue("choixMotif");
    ASSERT_NE(choix, nullptr);
    EXPECT_EQ(choix->windowTitle(), QStringLiteral("Annuler un article déjà envoyé en cuisine"));
    choix->findChild<QPushButton *>(QStringLiteral("annuler"))->click();
    ASSERT_TRUE(attendreQue([&] { return !choix->isVisible(); }, "le choix fermé"));
    // The chooser was closed without an answer, so the line must still be in its sent state.
    EXPECT_EQ(ecran.lignes().at(1).etat, QStringLiteral("envoyee"));

    ecran.presserLigne(1, "retirer");
    choix = ecran.dialogue("choixMotif");
    ASSERT_NE(choix, nullptr);
    // Validates without picking anything: the only reason in the table is already selected, and
    // its label must appear on the cancelled line.
    choix->findChild<QPushButton *>(QStringLiteral("valider"))->click();
    ASSERT_TRUE(attendreQue([&] { return ecran.lignes().at(1).etat == QStringLiteral("annulee"); }, "la ligne annulée"));
    const EcranCommande::Ligne annulee = ecran.lignes().at(1);
    EXPECT_EQ(annulee.sousTitre, QStringLiteral("Annulé : Plat <froid>"));
    // A cancelled line is struck through, has no button left and shows no amount.
    EXPECT_TRUE(annulee.barree);
    EXPECT_TRUE(annulee.boutons.isEmpty());
    EXPECT_TRUE(annulee.total.isEmpty());

    // A line not sent goes without a question.
    ecran.presserLigne(0, "retirer");
    // One line is left and it is the cancelled one: the unsent line was really deleted, not
    // marked.
    ASSERT_TRUE(attendreQue([&] { return ecran.lignes().size() == 1u; }, "la ligne retirée"));
    EXPECT_EQ(ecran.dialogueMontre("choixMotif"), nullptr);
}

// Sends three times: a first batch, then nothing new, then an addition. Only the first and the
// last may open a ticket.
TEST(CommandeRestoPage, laCuisineNEnvoieQueLeNouveauEtAnnonceLAjout)
{
    EcranCommande ecran;
    ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500);
    ecran.ouvrirCommande(std::nullopt, std::nullopt);
    ecran.ajouter(QStringLiteral("Poulet braisé"));
    ecran.presser("cuisine");
    QDialog *bon = ecran.dialogue("bonCuisine");
    ASSERT_NE(bon, nullptr);
    bon->findChild<QPushButton *>(QStringLiteral("fermer"))->click();
    ASSERT_TRUE(attendreQue([&] { return !bon->isVisible(); }, "le bon fermé"));

    // Everything has already been sent. The button still responds, but with a plain message
    // instead of an error, and without an empty ticket.
    ecran.presser("cuisine");
    ASSERT_TRUE(attendreQue([&] { return ecran.snack() != nullptr; }, "le message"));
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Rien de nouveau à envoyer en cuisine."));
    EXPECT_NE(ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
    EXPECT_EQ(ecran.dialogueMontre("bonCuisine"), nullptr);

    // The same product again, after its first line was sent, counts as new content. The ticket
    // becomes batch 2 and announces itself as an addition.
    ecran.ajouter(QStringLiteral("Poulet braisé"));
    ecran.presser("cuisine");
    bon = ecran.dialogue("bonCuisine");
    ASSERT_NE(bon, nullptr);
    EXPECT_EQ(bon->windowTitle(), QStringLiteral("Envoyé en cuisine (ajout)"));
    EXPECT_TRUE(bon->findChild<QPlainTextEdit *>(QStringLiteral("texteBon"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("CUISINE - AJOUT (lot 2)\n")));
    bon->findChild<QPushButton *>(QStringLiteral("fermer"))->click();
}

// Enter must close the ticket wherever the cursor is. The text of the ticket is tried separately
// because a text control may handle Enter itself.
TEST(CommandeRestoPage, EntreeFermeLeBonDeCuisine)
{
    struct Cas
    {
        const char *nom;
        // The control given the cursor before Enter; none for where the ticket puts it.
        const char *curseur;
    };
    const Cas cas[] = {
        {"à l'ouverture", nullptr},
        {"dans le texte du bon", "texteBon"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCommande ecran;
        ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500);
        ecran.ouvrirCommande(std::nullopt, std::nullopt);
        ecran.ajouter(QStringLiteral("Poulet braisé"));
        ecran.presser("cuisine");
        // Guarded because closing may delete the dialog. The wait at the end accepts either a
        // deleted dialog or a hidden one.
        const QPointer<QDialog> bon = ecran.dialogue("bonCuisine");
        ASSERT_NE(bon, nullptr);
        if (c.curseur)
            bon->findChild<QWidget *>(QString::fromLatin1(c.curseur))->setFocus();
        // The key goes to the control that holds the focus inside the dialog, as a real key press
        // would, and not to the dialog directly.
        QWidget *touche = bon->focusWidget();
        ASSERT_NE(touche, nullptr);
        QTest::keyClick(touche, Qt::Key_Return);
        EXPECT_TRUE(attendreQue([&] { return !bon || !bon->isVisible(); }, "le bon fermé"));
    }
}

// An order that amounts to zero, or that is on hold, cannot be paid. A hold made elsewhere locks
// the open screen, while one made from its own menu closes it.
TEST(CommandeRestoPage, uneCommandeEnAttenteNiNulleNeSEncaisseEtSeReprend)
{
    EcranCommande ecran;
    ecran.table(QStringLiteral("t-5"), QStringLiteral("5"));
    // Priced at zero, so the order has a line but its total is nothing. The kitchen can receive it
    // and the payment button stays disabled until the chicken brings the total to 3 500.
    ecran.plat(QStringLiteral("offert"), QStringLiteral("Eau offerte"), 0);
    ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500);
    ecran.ouvrirCommande(std::nullopt, QStringLiteral("t-5"));
    ecran.ajouter(QStringLiteral("Eau offerte"));
    EXPECT_TRUE(ecran.bouton("cuisine")->isEnabled());
    EXPECT_FALSE(ecran.bouton("encaisser")->isEnabled());
    ecran.ajouter(QStringLiteral("Poulet braisé"));
    EXPECT_TRUE(ecran.bouton("encaisser")->isEnabled());
    EXPECT_FALSE(ecran.bandeauAttente());

    // Held by another screen: the order follows it.
    const QString uuid = ecran.seuleCommande().uuid();
    // Goes through the service and not through the menu, so the screen has to notice a change it
    // did not make itself.
    resto(ecran).mettreEnAttente(uuid);
    ASSERT_TRUE(attendreQue([&] { return ecran.bandeauAttente(); }, "le bandeau d'attente"));
    EXPECT_FALSE(ecran.bouton("cuisine")->isEnabled());
    EXPECT_FALSE(ecran.bouton("encaisser")->isEnabled());
    // While on hold no product can be searched for, and the lines lose their buttons, so the
    // content of the order is frozen.
    EXPECT_FALSE(ecran.commande()->findChild<QLineEdit *>(QStringLiteral("recherche"))->isVisibleTo(ecran.commande()));
    for (const EcranCommande::Ligne &ligne : ecran.lignes())
        EXPECT_TRUE(ligne.boutons.isEmpty()) << ligne.titre.toStdString();
    // "reprendre" takes the place of "attente". Changing table, transferring and cancelling remain
    // possible on an order on hold.
    EXPECT_THAT(ecran.menu(), ElementsAre("reprendre", "changerTable", "transferer", "annuler"));

    ecran.choisirMenu("reprendre");
    ASSERT_TRUE(attendreQue([&] { return !ecran.bandeauAttente(); }, "la reprise"));
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Commande reprise"));
    EXPECT_TRUE(ecran.bouton("encaisser")->isEnabled());

    // The same hold asked from this screen leaves it and returns to the room view.
    ecran.choisirMenu("attente");
    ASSERT_TRUE(attendreQue([&] { return ecran.sommet() == ecran.salle; }, "l'écran fermé"));
    EXPECT_EQ(ecran.seuleCommande().statut(), QStringLiteral("attente"));
}

// A reason is asked when at least one sent line is still live; otherwise a simple confirmation is
// enough. Each case declines first, then goes through with it.
TEST(CommandeRestoPage, annulerDemandeUnMotifSeulementPourDesArticlesEncoreEnCuisine)
{
    struct Cas
    {
        const char *nom;
        // Run on the order of one chicken before the screen opens.
        std::function<void(EcranCommande &, const QString &)> avant;
        // Object name of the dialog that the menu entry must open for this case.
        const char *dialogue;
    };
    const std::vector<Cas> cas = {
        {"rien d'envoyé", [](EcranCommande &, const QString &) {}, "confirmation"},
        {"envoyé en cuisine",
         [](EcranCommande &ecran, const QString &uuid) { resto(ecran).envoyerEnCuisine(uuid); },
         "choixMotif"},
        {"envoyés tous annulés",
         [](EcranCommande &ecran, const QString &uuid) {
             // Sends the chicken, adds an unsent juice, then cancels what was sent. The order
             // keeps a cancelled line and an unsent one, and the cancelled line must no longer
             // call for a reason.
             resto(ecran).envoyerEnCuisine(uuid);
             resto(ecran).ajouterProduit(uuid, QStringLiteral("bissap"), QStringLiteral("t-5"));
             for (const CommandeRestoLigneLocale &ligne : resto(ecran).lignes(uuid))
                 if (ligne.envoye())
                     resto(ecran).supprimerLigne(ligne.uuid(), MotifChoisi{.detail = QString(),
                                                                             .libre = QStringLiteral("Erreur")});
         },
         "confirmation"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCommande ecran;
        ecran.table(QStringLiteral("t-5"), QStringLiteral("5"));
        ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500);
        ecran.plat(QStringLiteral("bissap"), QStringLiteral("Jus de bissap"), 1000);
        const QString uuid = resto(ecran).ajouterProduit(std::nullopt, QStringLiteral("poulet"), QStringLiteral("t-5"));
        c.avant(ecran, uuid);
        ecran.ouvrirCommande(uuid, QStringLiteral("t-5"));

        // Declined first: nothing changes.
        ecran.choisirMenu("annuler");
        QDialog *question = ecran.dialogue(c.dialogue);
        ASSERT_NE(question, nullptr);
        question->findChild<QPushButton *>(QStringLiteral("annuler"))->click();
        ASSERT_TRUE(attendreQue([&] { return !question->isVisible(); }, "la question fermée"));
        EXPECT_EQ(ecran.seuleCommande().statut(), QStringLiteral("encours"));
        EXPECT_NE(ecran.commande(), nullptr);

        ecran.choisirMenu("annuler");
        question = ecran.dialogue(c.dialogue);
        ASSERT_NE(question, nullptr);
        // The two dialogs are accepted differently: the confirmation by its own button, the
        // chooser after a reason has been typed.
        if (std::string(c.dialogue) == "confirmation") {
            EXPECT_EQ(question->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
                      QStringLiteral("Annuler la commande ?"));
            question->findChild<QPushButton *>(QStringLiteral("confirmer"))->click();
        } else {
            EXPECT_EQ(question->windowTitle(), QStringLiteral("Annuler une commande déjà envoyée en cuisine"));
            // This database holds no cancellation reason, so the chooser offers a text field and
            // no list.
            question->findChild<QLineEdit *>()->setText(QStringLiteral("Client parti"));
            question->findChild<QPushButton *>(QStringLiteral("valider"))->click();
        }
        ASSERT_TRUE(attendreQue([&] { return ecran.sommet() == ecran.salle; }, "l'écran fermé"));
        EXPECT_EQ(ecran.seuleCommande().statut(), QStringLiteral("annulee"));
        // Whichever dialog was used, cancelling the order frees its table.
        EXPECT_EQ(ecran.db().tablesRestoLocales().trouver(QStringLiteral("t-5"))->statut(), QStringLiteral("libre"));
    }
}

// Changes the table, then the waiter, through lists of choices, and checks the stored order and
// the message after each one.
TEST(CommandeRestoPage, laTableEtLeServeurSeChangentParUnChoix)
{
    EcranCommande ecran;
    commandeServie(ecran);
    // The second table is occupied and so is the order's own, which leaves no free table to offer:
    // a message replaces the dialog.
    ecran.table(QStringLiteral("t-7"), QStringLiteral("7"), QStringLiteral("occupee"));

    ecran.choisirMenu("changerTable");
    ASSERT_TRUE(attendreQue([&] { return ecran.snack() != nullptr; }, "le message"));
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Aucune table libre."));

    ecran.table(QStringLiteral("t-8"), QStringLiteral("8"), QStringLiteral("libre"), QStringLiteral("Terrasse"));
    ecran.choisirMenu("changerTable");
    QDialog *choix = ecran.dialogue("choixTable");
    ASSERT_NE(choix, nullptr);
    QStringList libelles;
    for (QPushButton *bouton : choix->findChildren<QPushButton *>(QStringLiteral("choix")))
        libelles << bouton->text();
    // Only the newly added free table is listed. Table 7 is occupied, and table 5 already holds
    // this order.
    EXPECT_THAT(libelles, ElementsAre("Table 8 - Terrasse"));
    choix->findChildren<QPushButton *>(QStringLiteral("choix")).at(0)->click();
    ASSERT_TRUE(attendreQue([&] { return ecran.seuleCommande().tableUuid() == QStringLiteral("t-8"); }, "la table changée"));
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Table changée"));

    ecran.db().inserer(ecran.db().utilisateursLocaux(),
                       UtilisateursLocauxCompanion::insert(QStringLiteral("u-awa"), QStringLiteral("Awa"),
                                                           QStringLiteral("awa")));
    // This user has a status of his own, unlike the one above, and must not be offered as a
    // waiter.
    ecran.db().inserer(ecran.db().utilisateursLocaux(),
                       UtilisateursLocauxCompanion::insert(QStringLiteral("u-yao"), QStringLiteral("Yao"),
                                                           QStringLiteral("yao"), {.statut = QStringLiteral("in")}));
    ecran.choisirMenu("transferer");
    choix = ecran.dialogue("choixServeur");
    ASSERT_NE(choix, nullptr);
    libelles.clear();
    for (QPushButton *bouton : choix->findChildren<QPushButton *>(QStringLiteral("choix")))
        libelles << bouton->text();
    EXPECT_FALSE(libelles.contains(QStringLiteral("Yao")));
    // Finds the button by name because the list may hold other users. Labels and buttons are read
    // in the same order, so the index of one serves for the other.
    const int rang = static_cast<int>(libelles.indexOf(QStringLiteral("Awa")));
    ASSERT_GE(rang, 0);
    choix->findChildren<QPushButton *>(QStringLiteral("choix")).at(rang)->click();
    ASSERT_TRUE(attendreQue([&] { return ecran.seuleCommande().serveurUuid() == QStringLiteral("u-awa"); },
                            "le serveur changé"));
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Commande transférée"));
    // The title keeps the table read at opening.
    EXPECT_EQ(ecran.titre(), QStringLiteral("Table 5"));
}

// Scans an unknown code, then a known one, and returns to the order after each. The order starts
// empty, so all that it holds at the end comes from the scans.
TEST(CommandeRestoPage, unCodeBarreInconnuNAjouteRienEtUnConnuAjouteSonProduit)
{
    EcranCommande ecran;
    ecran.plat(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"), 3500, QStringLiteral("Simple"),
               QStringLiteral("3017620422003"));
    ecran.ouvrirCommande(std::nullopt, std::nullopt);
    // The unknown code goes first, which shows that a failed scan leaves the screen able to accept
    // the next one.
    for (const char *code : {"123", "3017620422003"}) {
        ecran.commande()->findChild<QToolButton *>(QStringLiteral("scanner"))->click();
        // The scanner is a page of its own placed on top. Its input field can be looked up only
        // once that page is there.
        ASSERT_TRUE(attendreQue([&] { return ecran.sommet()->objectName() == QStringLiteral("scanner"); }, "le scanner"));
        auto *champ = ecran.sommet()->findChild<QLineEdit *>(QStringLiteral("saisie-code-barre"));
        champ->setText(QString::fromUtf8(code));
        QTest::keyClick(champ, Qt::Key_Return);
        ASSERT_TRUE(attendreQue([&] { return ecran.commande() != nullptr; }, "le retour à la commande"));
    }
    // Still the message of the first scan: the successful second one did not replace it.
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Code inconnu : 123"));
    EXPECT_EQ(ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
    ASSERT_EQ(ecran.lignes().size(), 1u);
    EXPECT_EQ(ecran.lignes()[0].titre, QStringLiteral("1 x Poulet braisé"));
    // A single operation for two scans: the unknown code recorded nothing.
    EXPECT_EQ(ecran.operations().size(), 1u);
}

// A refused first product must leave no trace: no order, no operation and a table still free. The
// message shows as an error and the screen remains ready for another product.
TEST(CommandeRestoPage, unRefusDuServiceSAfficheEnRougeEtNeCreeRien)
{
    struct Cas
    {
        const char *nom;
        // An empty value leaves the screen its default rights; a list replaces them.
        std::optional<QStringList> droits;
        qint64 stockMilli;
        const char *message;
    };
    // Each row isolates one cause. The first has the default rights but no stock, the second has
    // ample stock but lacks the right to sell.
    const std::vector<Cas> cas = {
        {"stock épuisé", std::nullopt, 0, "Stock insuffisant pour Poulet braisé (disponible : 0)."},
        {"sans droit de vente", QStringList{droits::resto_ventes_attente}, 100000,
         "Vous n'avez pas le droit d'effectuer cette action."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCommande ecran(c.droits);
        ecran.table(QStringLiteral("t-5"), QStringLiteral("5"));
        // Inserted directly because the stock level is part of the case, along with the price.
        ecran.db().inserer(ecran.db().produitsLocaux(),
                           ProduitsLocauxCompanion::insert(QStringLiteral("poulet"), QStringLiteral("Poulet braisé"),
                                                           {.prixVenteMineur = 3500, .stockMilli = c.stockMilli}));
        ecran.ouvrirCommande(std::nullopt, QStringLiteral("t-5"));
        ecran.ajouter(QStringLiteral("Poulet braisé"));
        ASSERT_TRUE(attendreQue([&] { return ecran.snack() != nullptr; }, "le refus"));
        EXPECT_EQ(ecran.snack()->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
        // Creating the order and occupying the table go with the first product, so the refusal
        // must prevent all of them together.
        EXPECT_TRUE(ecran.db().selectionner(ecran.db().commandesRestoLocales()).empty());
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_EQ(ecran.db().tablesRestoLocales().trouver(QStringLiteral("t-5"))->statut(), QStringLiteral("libre"));
        // Still the screen of a new order, which a later product can open.
        EXPECT_EQ(ecran.invitation(), QStringLiteral("Cliquez sur un article pour démarrer la commande."));
        EXPECT_TRUE(ecran.menu().isEmpty());
    }
}

} // namespace
