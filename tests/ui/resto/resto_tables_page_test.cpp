/*
 * Covers the page of the restaurant's tables: cards that follow a table and its active order, the
 * actions a user's rights allow, and the ways out to orders, take-away and reservations. A test
 * writes tables and orders through EcranSalle, opens the room, touches cards or dialogue buttons,
 * and waits with attendreQue for the effect. Actions are checked twice, on screen and in the
 * queued operations with their payloads. Dialogues are found by object name, so one must be closed
 * before another of the same name is opened.
 */
#include "session/services_societe.h"
#include "tests/ui/resto/ecran_salle.h"

#include "gestion/droits.h"
#include "resto/resto_service.h"
#include "session/session_controller.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/attendre_que.h"
#include "ui/resto/carte_table.h"
#include "ui/resto/commande_resto_page.h"
#include "ui/resto/commandes_en_cours_page.h"
#include "ui/resto/menu_plus_resto.h"
#include "ui/resto/reservations_page.h"
#include "ui/resto/resto_tables_page.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

QString fcfa(const char *montant)
{
    return QString::fromUtf8(montant).replace(QLatin1Char(' '), QChar(0x202F)) + QStringLiteral("\u202FFCFA");
}

// Shows the room with the rights ecran was built with. The returned pointer lets a test check
// later that this same page is on top.
RestoTablesPage *ouvrirSalle(EcranSalle &ecran)
{
    auto *page = new RestoTablesPage(ecran.banc.controleur());
    ecran.afficher(page);
    return page;
}

// Returns an empty string when the page has no empty-room message, so a test can compare without a
// null check.
QString texteVide(EcranSalle &ecran)
{
    const auto *texte = ecran.trouver<QLabel>(QStringLiteral("ecranVide"));
    return texte ? texte->text() : QString();
}

// Enough to see all five actions on a free table. The till right is not among them, although on
// its own it would also give the state action.
const QStringList gerant = {droits::tables_create, droits::tables_edit, droits::tables_delete,
                            droits::resto_tables_fusionner, droits::resto_vente_create};

TEST(RestoTablesPage, UneSalleVideDitQuoiFaireSelonLeDroitDeCreer)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        // The second half of the message; the first, "Aucune table.", is common to both cases.
        const char *suite;
        bool nouvelle;
    };
    const Cas cas[] = {
        {"peut créer", {droits::tables_create}, "Ajoutez-en avec le bouton + en haut.", true},
        {"ne peut pas créer", {droits::tables_view}, "Demandez à un responsable d'en créer.", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranSalle ecran(c.droits);
        // Above another page, as the restaurant's menu opens it: still no way back.
        ecran.afficher(new QWidget);
        // Pushed on top of the blank page instead of being displayed alone, so there really is a
        // page to go back to.
        NavigationGlobale::empiler(new RestoTablesPage(ecran.banc.controleur()));
        ASSERT_TRUE(attendreQue([&] { return ecran.dessus<RestoTablesPage>() != nullptr; }, "la salle"));
        // The back button exists but stays hidden, which is why its visibility is tested and not
        // its absence.
        EXPECT_FALSE(ecran.trouver<QToolButton>(QStringLiteral("retour"))->isVisible());
        EXPECT_EQ(texteVide(ecran), QStringLiteral("Aucune table. ") + QString::fromUtf8(c.suite));
        EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouvelleTable")) != nullptr, c.nouvelle);
        EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Salle"));
        EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("barreTitre"))->height(), 44);
        // Neither take-away right: no floating button.
        EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("emporter")), nullptr);
        // The menu holds no page this user may open; its button stays.
        auto *plus = ecran.trouver<QToolButton>(QStringLiteral("plus"));
        ASSERT_NE(plus, nullptr);
        EXPECT_EQ(plus->toolTip(), QStringLiteral("Plus"));
        // isVisibleTo asks whether the button would show if the page did, so the answer does not
        // depend on the state of the window.
        EXPECT_TRUE(plus->isVisibleTo(ecran.sommet()));
        EXPECT_TRUE(plus->menu()->actions().isEmpty());
    }
}

// A long name or zone wraps inside its card at 1280 × 720 ("Terrass…" was
// all a waiter read of "Terrasse couverte").
TEST(RestoTablesPage, LesLongsNomsDeTableSeLisentEntiersSurLaCarte)
{
    EcranSalle ecran({droits::tables_view});
    // Both the name and the zone are long, since each fills a label of its own that could be cut.
    ecran.table(QStringLiteral("t-9"), QStringLiteral("9"), QStringLiteral("libre"),
                {.nom = QStringLiteral("Terrasse couverte côté jardin"), .capacite = 12,
                 .zone = QStringLiteral("Terrasse couverte")});
    // Sized before the room opens, so the cards are laid out at this width from the start.
    ecran.fenetre.resize(1280, 720);
    ouvrirSalle(ecran);
    ASSERT_TRUE(attendreQue([&] { return ecran.carte(QStringLiteral("t-9")) != nullptr; }, "la carte"));
    CarteTable *carte = ecran.carte(QStringLiteral("t-9"));
    // A card can exist before it is laid out; measuring its labels earlier would give meaningless
    // sizes.
    ASSERT_TRUE(attendreQue([&] { return carte->isVisible() && carte->width() > 0; }, "la carte posée"));
    for (const char *nom : {"nom", "places"}) {
        SCOPED_TRACE(nom);
        auto *texte = carte->findChild<QLabel *>(QLatin1StringView(nom));
        ASSERT_NE(texte, nullptr);
        // The height the text needs: for a wrapped label it depends on the width the card gave it,
        // for a single line it is the label's natural height.
        const int besoin = texte->wordWrap() ? texte->heightForWidth(texte->width()) : texte->sizeHint().height();
        // A label that does not wrap must fit its text on one line. One that wraps passes here and
        // is judged on its height just below.
        EXPECT_TRUE(texte->wordWrap() || texte->fontMetrics().horizontalAdvance(texte->text()) <= texte->width())
            << "cut at " << texte->width() << " px";
        EXPECT_LE(besoin, texte->height()) << "cut at " << texte->height() << " px high";
        // geometry() is expressed in the parent's coordinates, so it can be compared with the
        // card's own rectangle when the label sits directly in the card.
        EXPECT_TRUE(carte->contentsRect().contains(texte->geometry())) << "outside its card";
    }
}

TEST(RestoTablesPage, LaCarteSuitLaTableEtSaCommandeActive)
{
    EcranSalle ecran({droits::tables_view});
    ecran.table(QStringLiteral("t-5"), QStringLiteral("5"), QStringLiteral("libre"),
                {.nom = QStringLiteral("Terrasse"), .capacite = 6, .zone = QStringLiteral("Jardin")});
    ouvrirSalle(ecran);
    const QString t5 = QStringLiteral("t-5");
    ASSERT_NE(ecran.carte(t5), nullptr);
    EXPECT_EQ(ecran.texteCarte(t5, "numero"), QStringLiteral("5"));
    EXPECT_EQ(ecran.texteCarte(t5, "nom"), QStringLiteral("Terrasse"));
    EXPECT_EQ(ecran.texteCarte(t5, "places"), QStringLiteral("6 places  -  Jardin"));
    EXPECT_EQ(ecran.texteCarte(t5, "etat"), QStringLiteral("Libre"));
    // The card exposes its colour as text. QColor::name() leaves the opacity out, so 0xFF198754
    // becomes "#198754".
    EXPECT_EQ(ecran.carte(t5)->property("couleurEtat").toString(), QColor(0xFF198754).name());
    // No order is active yet, so the card has no total.
    EXPECT_EQ(ecran.texteCarte(t5, "total"), QString());

    // An order written on the table, as a pull or the order screen leaves it.
    ecran.commande(QStringLiteral("c-1"), t5, 4500);
    // The order and the table's state are two separate writes: the total comes from the first,
    // "Occupée" from the second.
    ecran.db().mettreAJour(ecran.db().tablesRestoLocales(), TablesRestoLocalesCompanion{.statut = QStringLiteral("occupee")},
                           ecran.db().tablesRestoLocales().uuid().egal(t5));
    ASSERT_TRUE(attendreQue([&] { return ecran.texteCarte(t5, "total") == fcfa("4 500"); }, "le total de la commande"));
    EXPECT_EQ(ecran.texteCarte(t5, "etat"), QStringLiteral("Occupée"));

    // On hold, the chip says so whatever the table's own state.
    ecran.db().mettreAJour(ecran.db().commandesRestoLocales(), CommandesRestoLocalesCompanion{.statut = QStringLiteral("attente")},
                           ecran.db().commandesRestoLocales().uuid().egal(QStringLiteral("c-1")));
    ASSERT_TRUE(attendreQue([&] { return ecran.texteCarte(t5, "etat") == QStringLiteral("En attente"); }, "En attente"));
    EXPECT_EQ(ecran.texteCarte(t5, "total"), fcfa("4 500"));

    // Paid, the order leaves the card.
    ecran.db().mettreAJour(ecran.db().commandesRestoLocales(), CommandesRestoLocalesCompanion{.statut = QStringLiteral("payee")},
                           ecran.db().commandesRestoLocales().uuid().egal(QStringLiteral("c-1")));
    // The table is still stored as occupied, since this test changes the order alone, so the total
    // is what gets checked.
    ASSERT_TRUE(attendreQue([&] { return ecran.texteCarte(t5, "total").isEmpty(); }, "la carte sans total"));
}

TEST(RestoTablesPage, DeuxCommandesActivesSurUneTableLaCarteMontreLaPremiere)
{
    EcranSalle ecran({droits::tables_view});
    ecran.table(QStringLiteral("t-1"), QStringLiteral("1"), QStringLiteral("occupee"));
    // Written in the other order than they were created.
    ecran.commande(QStringLiteral("c-tard"), QStringLiteral("t-1"), 9000, QStringLiteral("encours"), 30);
    ecran.commande(QStringLiteral("c-tot"), QStringLiteral("t-1"), 1200, QStringLiteral("attente"), 5);
    ouvrirSalle(ecran);
    // Total and state come from the same order, c-tot: 1 200, neither 9 000 nor the sum of 10 200,
    // and "En attente" because that order is on hold.
    EXPECT_EQ(ecran.texteCarte(QStringLiteral("t-1"), "total"), fcfa("1 200"));
    EXPECT_EQ(ecran.texteCarte(QStringLiteral("t-1"), "etat"), QStringLiteral("En attente"));
}

TEST(RestoTablesPage, ChaqueEtatASonLibelleEtSaCouleur)
{
    struct Cas
    {
        const char *statut;
        const char *libelle;
        QRgb couleur;
    };
    const Cas cas[] = {
        {"libre", "Libre", 0xFF198754},
        {"occupee", "Occupée", 0xFFEF6C00},
        {"en_preparation", "En préparation", 0xFFF4511E},
        {"prete", "Prête", 0xFF0D47A1},
        {"partiellement_servie", "Partiellement servie", 0xFF00897B},
        {"servie", "Servie", 0xFF3949AB},
        {"a_encaisser", "À encaisser", 0xFF8E24AA},
        {"reservee", "Réservée", 0xFF6D4C41},
        {"inactive", "Inactive", 0xFF6C757D},
        {"fusionnee", "Fusionnée", 0xFF6C757D},
        // A state this workstation does not know: its code, in grey.
        {"hors_service", "hors_service", 0xFF6C757D},
    };
    EcranSalle ecran({droits::tables_view});
    int rang = 0;
    // The state code doubles as the table's identifier, so the card of each case can be fetched
    // directly. Numbers run from 1 to 11.
    for (const Cas &c : cas)
        ecran.table(QString::fromLatin1(c.statut), QString::number(++rang), QString::fromLatin1(c.statut));
    ouvrirSalle(ecran);
    // Distinct colours for the states of an order's progress.
    QSet<QString> couleursEnService;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.statut);
        const QString uuid = QString::fromLatin1(c.statut);
        ASSERT_NE(ecran.carte(uuid), nullptr);
        EXPECT_EQ(ecran.texteCarte(uuid, "etat"), QString::fromUtf8(c.libelle));
        EXPECT_EQ(ecran.carte(uuid)->property("couleurEtat").toString(), QColor(c.couleur).name());
        // Grey is shared on purpose by inactive, merged and unknown tables, so it is kept out of
        // the count.
        if (c.couleur != 0xFF6C757D)
            couleursEnService.insert(QColor(c.couleur).name());
    }
    // Eleven cases less the three grey ones leave eight. A set drops duplicates, so two states
    // with the same colour would bring the size below 8.
    EXPECT_EQ(couleursEnService.size(), 8);
}

TEST(RestoTablesPage, ToucherUneCarteOuvreSaCommandeSaufFusionneeOuInactive)
{
    struct Cas
    {
        const char *statut;
        // The message expected when the table cannot be used, or null when the touch must open the
        // order page.
        const char *message;
    };
    const Cas cas[] = {
        {"fusionnee", "Table fusionnée : utilisez la table principale."},
        {"inactive", "Table inactive."},
        {"libre", nullptr},
        {"occupee", nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.statut);
        EcranSalle ecran({droits::tables_view});
        ecran.table(QStringLiteral("t-1"), QStringLiteral("1"), QString::fromLatin1(c.statut));
        RestoTablesPage *salle = ouvrirSalle(ecran);
        ecran.toucher(QStringLiteral("t-1"));
        if (c.message) {
            ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QString::fromUtf8(c.message); }, c.message));
            // The message informs without being an error, so it is not red, and the room must
            // still be the page on top.
            EXPECT_FALSE(ecran.snackRouge());
            EXPECT_EQ(ecran.sommet(), salle);
        } else {
            ASSERT_TRUE(attendreQue([&] { return ecran.dessus<CommandeRestoPage>() != nullptr; }, "l'écran de commande"));
        }
        // A plain touch must not bring up the action sheet, whichever way the case went.
        EXPECT_FALSE(ecran.dialogueVisible("actionsTable"));
    }
}

TEST(RestoTablesPage, LesActionsDUneTableSuiventLesDroitsEtSonEtat)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        const char *statut;
        // The actions expected on the sheet, in order; an empty list still means that the sheet
        // opens.
        QStringList entrees;
    };
    // Rights and state are combined: the till right alone gives the state action, the merge right
    // gives both merging and separating, and an occupied table loses merging but keeps separating.
    const Cas cas[] = {
        {"tous les droits, table libre", gerant, "libre", {"modifier", "statut", "fusionner", "separer", "supprimer"}},
        // A table in service cannot take others.
        {"tous les droits, table occupée", gerant, "occupee", {"modifier", "statut", "separer", "supprimer"}},
        {"encaissement seul", {droits::resto_caisse_operation}, "libre", {"statut"}},
        {"fusion seule", {droits::resto_tables_fusionner}, "libre", {"fusionner", "separer"}},
        {"aucun droit de gestion", {droits::tables_view}, "libre", {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranSalle ecran(c.droits);
        ecran.table(QStringLiteral("t-1"), QStringLiteral("12"), QString::fromLatin1(c.statut),
                    {.nom = QStringLiteral("Salon")});
        ouvrirSalle(ecran);
        // The long press and the "more" mark open the same sheet.
        ecran.toucher(QStringLiteral("t-1"), true);
        QDialog *feuille = ecran.dialogueOuvert("actionsTable");
        ASSERT_NE(feuille, nullptr);
        EXPECT_EQ(EcranSalle::entrees(feuille), c.entrees);
        EXPECT_TRUE(EcranSalle::textes(feuille).contains(QStringLiteral("Table 12 - Salon")));
        feuille->reject();
        // Both sheets carry the same name, so the first has to be gone before the second is looked
        // for.
        ASSERT_TRUE(attendreQue([&] { return !ecran.dialogueVisible("actionsTable"); }, "la feuille fermée"));
        // The mark on the card and the sheet share the name "actionsTable"; searching for a
        // QToolButton inside the card finds the mark.
        EcranReferentiels::cliquer(ecran.carte(QStringLiteral("t-1"))->findChild<QToolButton *>(QStringLiteral("actionsTable")));
        feuille = ecran.dialogueOuvert("actionsTable");
        ASSERT_NE(feuille, nullptr);
        EXPECT_EQ(EcranSalle::entrees(feuille), c.entrees);
        feuille->reject();
        // Dismissed, it changes nothing and opens nothing.
        ASSERT_TRUE(attendreQue([&] { return !ecran.dialogueVisible("actionsTable"); }, "la feuille fermée"));
        // Two openings and two dismissals must leave the outbox empty and no order page on top.
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_EQ(ecran.dessus<CommandeRestoPage>(), nullptr);
    }
}

TEST(RestoTablesPage, FusionnerSansAutreTableLibreLeDit)
{
    EcranSalle ecran(gerant);
    // The one free table is the one being merged, and it cannot be its own partner. Occupied and
    // reserved tables do not count as free.
    ecran.table(QStringLiteral("t-1"), QStringLiteral("1"));
    ecran.table(QStringLiteral("t-2"), QStringLiteral("2"), QStringLiteral("occupee"));
    ecran.table(QStringLiteral("t-3"), QStringLiteral("3"), QStringLiteral("reservee"));
    ouvrirSalle(ecran);
    ecran.toucher(QStringLiteral("t-1"), true);
    ecran.choisir("actionsTable", "fusionner");
    ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Aucune autre table libre à fusionner."); },
                            "le message"));
    EXPECT_FALSE(ecran.snackRouge());
    // With nothing to choose from, the message replaces the dialogue instead of coming on top of
    // an empty one.
    EXPECT_FALSE(ecran.dialogueVisible("fusionTables"));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(RestoTablesPage, LaFusionEnvoieLesTablesDansLOrdreOuEllesOntEteCochees)
{
    EcranSalle ecran(gerant);
    ecran.table(QStringLiteral("t-1"), QStringLiteral("1"));
    ecran.table(QStringLiteral("t-2"), QStringLiteral("2"), QStringLiteral("libre"), {.nom = QStringLiteral("Fenêtre")});
    ecran.table(QStringLiteral("t-3"), QStringLiteral("3"));
    // Occupied, so it must be missing from the choices, as must t-1, the table that receives the
    // others.
    ecran.table(QStringLiteral("t-4"), QStringLiteral("4"), QStringLiteral("occupee"));
    ouvrirSalle(ecran);
    ecran.toucher(QStringLiteral("t-1"), true);
    ecran.choisir("actionsTable", "fusionner");
    QDialog *fusion = ecran.dialogueOuvert("fusionTables");
    ASSERT_NE(fusion, nullptr);
    EXPECT_TRUE(EcranSalle::textes(fusion).contains(QStringLiteral("Fusionner sur 1")));
    QStringList proposees;
    for (const QCheckBox *boite : fusion->findChildren<QCheckBox *>()) {
        proposees << boite->text();
        EXPECT_FALSE(boite->isChecked());
    }
    // Table 3 has no name, so its text stops at the number, without a dash.
    EXPECT_EQ(proposees, (QStringList{QStringLiteral("Table 2 - Fenêtre"), QStringLiteral("Table 3")}));
    // Each box is named "fusion-" followed by the table's identifier.
    const auto boite = [&](const char *uuid) {
        return fusion->findChild<QCheckBox *>(QStringLiteral("fusion-") + QLatin1StringView(uuid));
    };
    // Ticked again, a table goes to the end.
    boite("t-2")->click();
    boite("t-3")->click();
    boite("t-2")->click();
    boite("t-2")->click();
    EcranReferentiels::presser(fusion, "fusionner");
    ASSERT_TRUE(attendreQue([&] { return ecran.types() == QStringList{QStringLiteral("tables.fusionner")}; }, "la fusion"));
    // The order of the secondary tables is the order of ticking, not that of the boxes on screen.
    // With ordered_json the order of the keys counts in the comparison as well.
    EXPECT_EQ(ecran.payload(ecran.operations().front()),
              (Json{{"principale_uuid", "t-1"}, {"secondaires", {"t-3", "t-2"}}}));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Tables fusionnées"));
    // The merge also has to reach the cards: t-2 turns to merged without the page being opened
    // again.
    ASSERT_TRUE(attendreQue([&] { return ecran.texteCarte(QStringLiteral("t-2"), "etat") == QStringLiteral("Fusionnée"); },
                            "la carte fusionnée"));
}

TEST(RestoTablesPage, LeChoixDUnEtatPasseParLeServiceEtSeparerSansConfirmation)
{
    EcranSalle ecran(gerant);
    ecran.table(QStringLiteral("t-1"), QStringLiteral("1"));
    // Already merged into t-1 through fusionneeAvecUuid, so that separating has something to undo.
    ecran.table(QStringLiteral("t-2"), QStringLiteral("2"), QStringLiteral("fusionnee"),
                {.fusionneeAvecUuid = QStringLiteral("t-1")});
    ouvrirSalle(ecran);
    ecran.toucher(QStringLiteral("t-1"), true);
    ecran.choisir("actionsTable", "statut");
    QDialog *choix = ecran.dialogueOuvert("statutTable");
    ASSERT_NE(choix, nullptr);
    // Five states can be set by hand. Those that follow an order's progress, such as "prete" or
    // "servie", are not offered.
    EXPECT_EQ(EcranSalle::entrees(choix),
              (QStringList{"libre", "occupee", "reservee", "inactive", "fusionnee"}));
    QStringList libelles;
    // Every push button of the dialogue is listed, so an additional one, such as a button to
    // cancel, would make the comparison fail.
    for (const QPushButton *bouton : choix->findChildren<QPushButton *>())
        libelles << bouton->text();
    EXPECT_EQ(libelles, (QStringList{"Libre", "Occupée", "Réservée", "Inactive", "Fusionnée"}));
    EcranReferentiels::presser(choix, "reservee");
    ASSERT_TRUE(attendreQue([&] { return ecran.texteCarte(QStringLiteral("t-1"), "etat") == QStringLiteral("Réservée"); },
                            "la carte réservée"));
    // back() is the latest operation, here the change of state.
    EXPECT_EQ(ecran.payload(ecran.operations().back()), (Json{{"uuid", "t-1"}, {"statut", "reservee"}}));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Statut modifié"));

    ecran.toucher(QStringLiteral("t-1"), true);
    ecran.choisir("actionsTable", "separer");
    // The change shows on t-2, the secondary table, although the action was started from t-1.
    ASSERT_TRUE(attendreQue([&] { return ecran.texteCarte(QStringLiteral("t-2"), "etat") == QStringLiteral("Libre"); },
                            "la table séparée"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Tables séparées"));
    EXPECT_EQ(ecran.types().back(), QStringLiteral("tables.separer"));
    // The payload names the main table alone; the tables merged into it are not listed.
    EXPECT_EQ(ecran.payload(ecran.operations().back()), (Json{{"principale_uuid", "t-1"}}));
    EXPECT_FALSE(ecran.dialogueVisible("confirmation"));
}

TEST(RestoTablesPage, SupprimerDemandeConfirmationEtRefuserNeChangeRien)
{
    EcranSalle ecran(gerant);
    ecran.table(QStringLiteral("t-1"), QStringLiteral("7"), QStringLiteral("libre"), {.nom = QStringLiteral("Patio")});
    ouvrirSalle(ecran);
    // Refusing comes first because confirming removes the card both passes need. The screen is
    // shared, so the refusal is tested on the very table deleted afterwards.
    for (const bool confirme : {false, true}) {
        SCOPED_TRACE(confirme ? "confirmée" : "refusée");
        ecran.toucher(QStringLiteral("t-1"), true);
        ecran.choisir("actionsTable", "supprimer");
        QDialog *confirmation = ecran.dialogueOuvert("confirmation");
        ASSERT_NE(confirmation, nullptr);
        EXPECT_TRUE(EcranSalle::textes(confirmation).contains(QStringLiteral("Supprimer la table ?")));
        EXPECT_TRUE(EcranSalle::textes(confirmation)
                        .contains(QStringLiteral("Table 7 - Patio ne sera plus proposée. L'historique est conservé.")));
        ecran.repondre(confirme);
        if (!confirme) {
            // The question must be closed before the next pass opens one of the same name.
            ASSERT_TRUE(attendreQue([&] { return !ecran.dialogueVisible("confirmation"); }, "la question fermée"));
            EXPECT_TRUE(ecran.operations().empty());
        }
    }
    // The wait for the confirmed pass: the card leaves the room once the table is deleted.
    ASSERT_TRUE(attendreQue([&] { return ecran.carte(QStringLiteral("t-1")) == nullptr; }, "la carte retirée"));
    // A single operation for both passes, so the refusal has queued nothing.
    EXPECT_EQ(ecran.types(), QStringList{QStringLiteral("table.supprimer")});
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Table supprimée"));
}

TEST(RestoTablesPage, UneCapaciteIlisibleEstEnvoyeeAZeroEtRefuseeSansRienPerdre)
{
    EcranSalle ecran(gerant);
    ouvrirSalle(ecran);
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("nouvelleTable")));
    QDialog *formulaire = ecran.dialogueOuvert("dialogueTable");
    ASSERT_NE(formulaire, nullptr);
    EXPECT_TRUE(EcranSalle::textes(formulaire).contains(QStringLiteral("Nouvelle table")));
    // A new table is offered with four places.
    EXPECT_EQ(EcranReferentiels::champ(formulaire, "capacite"), QStringLiteral("4"));
    EcranReferentiels::saisir(formulaire, "numero", QStringLiteral("9"));
    // Text that is no number does not stop the form; the service turns it down because a table
    // needs at least one place.
    EcranReferentiels::saisir(formulaire, "capacite", QStringLiteral("abc"));
    EcranReferentiels::presser(formulaire, "enregistrer");
    ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("La capacité doit être au moins 1."); },
                            "le refus du service"));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    // What was typed is still there to mend.
    ASSERT_TRUE(formulaire->isVisible());
    EXPECT_EQ(EcranReferentiels::champ(formulaire, "numero"), QStringLiteral("9"));

    // The blanks around the number are ignored: " 2 " is sent as the number 2.
    EcranReferentiels::saisir(formulaire, "capacite", QStringLiteral(" 2 "));
    EcranReferentiels::saisir(formulaire, "zone", QStringLiteral("Terrasse"));
    EcranReferentiels::presser(formulaire, "enregistrer");
    ASSERT_TRUE(attendreQue([&] { return ecran.types() == QStringList{QStringLiteral("table.creer")}; }, "la création"));
    const Json payload = ecran.payload(ecran.operations().front());
    EXPECT_EQ(payload.at("numero_table"), "9");
    EXPECT_EQ(payload.at("capacite_table"), 2);
    EXPECT_EQ(payload.at("zone"), "Terrasse");
    // The name was left blank and is sent as null, not as an empty string. The service box was not
    // ticked, hence false below.
    EXPECT_EQ(payload.at("nom"), nullptr);
    EXPECT_EQ(payload.at("est_table_service"), false);
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Table enregistrée"));
    ASSERT_TRUE(attendreQue([&] { return !ecran.dialogueVisible("dialogueTable"); }, "le formulaire fermé"));
}

TEST(RestoTablesPage, ModifierUneTableEnvoieSesChampsChanges)
{
    EcranSalle ecran(gerant);
    // A table of type "service", which the card must mark and the form must show as ticked.
    ecran.table(QStringLiteral("t-1"), QStringLiteral("3"), QStringLiteral("libre"),
                {.nom = QStringLiteral("Coin"), .capacite = 2, .type = QStringLiteral("service"), .estProtegee = true});
    ouvrirSalle(ecran);
    // The mark is a label of its own, looked up inside the card of t-1.
    EXPECT_NE(ecran.carte(QStringLiteral("t-1"))->findChild<QLabel *>(QStringLiteral("tableService")), nullptr);
    ecran.toucher(QStringLiteral("t-1"), true);
    ecran.choisir("actionsTable", "modifier");
    QDialog *formulaire = ecran.dialogueOuvert("dialogueTable");
    ASSERT_NE(formulaire, nullptr);
    EXPECT_TRUE(EcranSalle::textes(formulaire).contains(QStringLiteral("Modifier la table")));
    EXPECT_EQ(EcranReferentiels::champ(formulaire, "numero"), QStringLiteral("3"));
    EXPECT_EQ(EcranReferentiels::champ(formulaire, "nom"), QStringLiteral("Coin"));
    EXPECT_EQ(EcranReferentiels::champ(formulaire, "capacite"), QStringLiteral("2"));
    EXPECT_TRUE(formulaire->findChild<QAbstractButton *>(QStringLiteral("tableService"))->isChecked());
    EcranReferentiels::saisir(formulaire, "capacite", QStringLiteral("8"));
    EcranReferentiels::presser(formulaire, "enregistrer");
    ASSERT_TRUE(attendreQue([&] { return ecran.types() == QStringList{QStringLiteral("table.modifier")}; }, "la modification"));
    // Just the field that changed is sent, 2 having become 8. The number, the name and the service
    // type were loaded into the form but are absent from the payload.
    EXPECT_EQ(ecran.payload(ecran.operations().front()), (Json{{"uuid", "t-1"}, {"champs", {{"capacite_table", 8}}}}));
    // The table has no zone, so the line is "8 places" without the dash and zone that follow on
    // other cards.
    ASSERT_TRUE(attendreQue([&] { return ecran.texteCarte(QStringLiteral("t-1"), "places") == QStringLiteral("8 places"); },
                            "la carte à jour"));
}

TEST(RestoTablesPage, AEmporterOuvreUneCommandeSansTableEtLesCommandesEnCoursLeurPage)
{
    // The till right alone is enough for both the take-away button and the list of orders in
    // progress.
    EcranSalle ecran({droits::resto_caisse_operation});
    RestoTablesPage *salle = ouvrirSalle(ecran);
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("emporter")));
    ASSERT_TRUE(attendreQue([&] { return ecran.dessus<CommandeRestoPage>() != nullptr; }, "l'écran de commande"));
    ecran.navigateur->retour();
    // Going back must give the same room page, compared by its address, before its other button is
    // used.
    ASSERT_TRUE(attendreQue([&] { return ecran.sommet() == salle; }, "la salle"));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("commandesEnCours")));
    ASSERT_TRUE(attendreQue([&] { return ecran.dessus<CommandesEnCoursPage>() != nullptr; }, "les commandes en cours"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Commandes en cours"));
}

TEST(RestoTablesPage, LeMenuPlusNOffreQueLesPagesPermises)
{
    EcranSalle ecran({droits::resto_ventes_generer_avoir});
    // Entries made for this test, with blank pages in place of real ones, so the filter on rights
    // is tested apart from the real menu.
    const std::vector<EntreeMenuResto> entrees = {
        {QStringLiteral("Réservations"),
         {droits::resto_reservation_view, droits::resto_reservation_create},
         [](SessionController &) { return new QWidget; }},
        {QStringLiteral("Avoirs"), {droits::resto_ventes_generer_avoir}, [](SessionController &) {
             auto *page = new QWidget;
             // The name by which the test recognises this page once it is on top.
             page->setObjectName(QStringLiteral("pageAvoirs"));
             return page;
         }},
    };
    ouvrirSalle(ecran);
    // Built directly with the user's rights and the entries above, apart from the room's own
    // "plus" button.
    QToolButton *plus = boutonPlusResto(ecran.banc.controleur(), ecran.banc.controleur().services()->resto.mesDroits(), entrees);
    QStringList libelles;
    for (const QAction *action : plus->menu()->actions())
        libelles << action->text();
    // The user holds neither of the two reservation rights, so that entry is left out and not
    // merely disabled.
    EXPECT_EQ(libelles, QStringList{QStringLiteral("Avoirs")});
    // Triggering the action stands for a click in the menu, without having to open it.
    plus->menu()->actions().front()->trigger();
    ASSERT_TRUE(attendreQue([&] { return ecran.sommet()->objectName() == QStringLiteral("pageAvoirs"); }, "la page ouverte"));
    // The button was never placed on a page, so the test deletes it itself, after the page it
    // opened has been checked.
    delete plus;
}

TEST(RestoTablesPage, LeMenuPlusDeLaSalleMeneAuxReservations)
{
    EcranSalle ecran({droits::resto_reservation_view});
    ouvrirSalle(ecran);
    auto *plus = ecran.trouver<QToolButton>(QStringLiteral("plus"));
    // Checks the real menu this time: the right to view reservations gives one entry, and front()
    // below needs it to exist.
    ASSERT_EQ(plus->menu()->actions().size(), 1);
    EXPECT_EQ(plus->menu()->actions().front()->text(), QStringLiteral("Réservations"));
    // The action must lead to the actual reservations page, pushed above the room.
    plus->menu()->actions().front()->trigger();
    ASSERT_TRUE(attendreQue([&] { return ecran.dessus<ReservationsPage>() != nullptr; }, "les réservations"));
}

} // namespace
