/*
 * Drives the till page through its widgets and checks it from three sides: the texts and
 * visibility on screen, the rows left in the local database, and the requests that reach the test
 * server. Each case builds its own screen, puts products, rights or an open session in the
 * database, and only then shows the page, since the first load decides between the closed and the
 * open till. Clicks and keys start asynchronous work, so results are mostly awaited with a
 * predicate before being compared. Dialogs are found by object name and answered by a helper, and
 * a refused answer leaves them open for another one.
 */
#include "gestion/droits.h"
#include "tests/ui/caisse_page/ecran_caisse.h"

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "ui/accueil/actions_rapides.h"
#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "ui/caisse/caisse_page.h"
#include "ui/caisse/dernieres_ventes_page.h"
#include "tests/support/devises_essai.h"
#include "tests/poste/lanceur_essai.h"
#include "socle/base/langue.h"
#include "domain/monnaie_exception.h"
#include "socle/widgets/navigateur.h"
#include "ui/navigation/rubriques_menu.h"
#include "data/tables/outbox.h"
#include "poste/tiroir_caisse.h"
#include "poste/tiroir_service.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// "1 500 FCFA": groups of three and the currency apart by a narrow no-break space.
QString fcfa(const char *montant)
{
    // The plain spaces of the argument become U+202F, so "1 500" yields two narrow spaces, one
    // between the groups and one before the currency. "-500" has nothing to replace and keeps its
    // ordinary hyphen as the minus sign.
    return QString::fromUtf8(montant).replace(QLatin1Char(' '), QChar(0x202F)) + QStringLiteral("\u202FFCFA");
}

// Gives null when the bar has no such button. That matters for "tiroir", which is absent without a
// drawer, whereas "fermerSession" exists on a closed till and is merely hidden, so it is tested
// for visibility instead.
QToolButton *boutonBarre(EcranCaisse &ecran, const char *nom)
{
    return ecran.trouver<QToolButton>(QLatin1StringView(nom));
}

// Queries the table on every call and returns the rows by value. A result kept in a variable is a
// snapshot, so call this again after an action to see its effect.
std::vector<SessionCaisseLocale> sessions(EcranCaisse &ecran)
{
    return ecran.db().selectionner(ecran.db().sessionsCaisseLocales());
}

TEST(CaissePage, FermeeElleNeMontreQueLOuvertureEtLesBoutonsDeLaBarre)
{
    for (const bool avecTiroir : {true, false}) {
        SCOPED_TRACE(avecTiroir ? "tiroir branche" : "sans tiroir");
        EcranCaisse ecran;
        // The drawer hook is shared by the whole process and is set before the page is built. The
        // second pass sets nothing, so it counts on the hook being empty again once the first
        // screen is gone.
        if (avecTiroir)
            ouvrirTiroirCaisse() = []() -> QCoro::Task<QString> { co_return QStringLiteral("Tiroir-caisse ouvert."); };
        // The page is built by hand here because the state before the first load is what is being
        // checked. The two expectations that follow must come before anything is awaited, or the
        // load could end first.
        auto *page = new CaissePage(ecran.banc.controleur());
        // Until the first load ends, a spinner and nothing to act on.
        EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("chargement")), nullptr);
        EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("ouvrirCaisse")), nullptr);
        ecran.afficher(page);
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.fermee(); }));

        EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Caisse"));
        EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("texteFermee"))->text(), QStringLiteral("La caisse est fermée"));
        auto *ouvrir = ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse"));
        ASSERT_NE(ouvrir, nullptr);
        EXPECT_EQ(ouvrir->text(), QStringLiteral("Ouvrir la caisse"));
        EXPECT_TRUE(ouvrir->isEnabled());
        EXPECT_EQ(ecran.erreur(), QString());
        EXPECT_EQ(ecran.recherche(), nullptr);
        EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("chargement")), nullptr);

        QToolButton *tiroir = boutonBarre(ecran, "tiroir");
        // Without a drawer the button must be missing, not just hidden or disabled.
        EXPECT_EQ(tiroir != nullptr, avecTiroir);
        if (tiroir) {
            EXPECT_EQ(tiroir->toolTip(), QStringLiteral("Ouvrir le tiroir-caisse"));
        }
        ASSERT_NE(boutonBarre(ecran, "dernieresVentes"), nullptr);
        EXPECT_EQ(boutonBarre(ecran, "dernieresVentes")->toolTip(), QStringLiteral("Dernières ventes"));
        // isVisibleTo asks whether the button would show if the page were shown, so the answer
        // reflects the page's own choice and not the state of the window around it.
        EXPECT_TRUE(boutonBarre(ecran, "dernieresVentes")->isVisibleTo(page));
        EXPECT_FALSE(boutonBarre(ecran, "fermerSession")->isVisibleTo(page));
    }
}

TEST(CaissePage, UnPremierChargementEnEchecDitPourquoiAuLieuDAttendre)
{
    EcranCaisse ecran;
    // A base currency whose minor unit no amount can hold.
    ecran.db().mettreAJour(ecran.db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("ZZZ")},
                           ecran.db().societesLocales().code().egal(QStringLiteral("SOC")));
    // Forty decimals would need amounts counted in units of 10^-40, far beyond a 64-bit integer,
    // which stops near 9.2 x 10^18. The first load therefore fails on the currency itself.
    ecran.db().inserer(ecran.db().devisesLocales(), devise("ZZZ", "Z", 40, 1));
    ecran.afficher(new CaissePage(ecran.banc.controleur()));
    // The expected text is taken from the exception, so the test checks that its message reaches
    // the screen and does not fix the wording a second time.
    const QString attendu = MonnaieException::decimalesInvalides(QStringLiteral("ZZZ"), 40).message();
    // Waits for the exact text and not just for the label, and tolerates the label being absent
    // while the load is still running.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        const auto *texte = ecran.trouver<QLabel>(QStringLiteral("ecranVide"));
        return texte && texte->text() == attendu;
    }));
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("chargement")), nullptr);
    // A failed load is a third state: the till counts as neither closed nor open, so there is no
    // button to open it.
    EXPECT_FALSE(ecran.fermee());
    EXPECT_FALSE(ecran.ouverte());
}

TEST(CaissePage, LOuvertureAvecLeFondProposeOuvreLaSessionEtLEnvoie)
{
    EcranCaisse ecran;
    CaissePage *page = ecran.ouvrir();
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse")));

    QDialog *dialogue = ecran.dialogue("ouvertureCaisse");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_TRUE(EcranCaisse::textes(dialogue).contains(QStringLiteral("Ouvrir la caisse")));
    EXPECT_TRUE(EcranCaisse::textes(dialogue).contains(QStringLiteral("Fond de caisse (FCFA)")));
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "champ"), QStringLiteral("0"));
    EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("annuler"))->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Ouvrir"));
    // No text is given, so the dialog is confirmed with the 0 it proposed, and the session stored
    // below has a float of 0.
    ecran.repondre("ouvertureCaisse", std::nullopt);

    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte(); }));
    const auto ouvertes = sessions(ecran);
    ASSERT_EQ(ouvertes.size(), 1u);
    EXPECT_EQ(ouvertes.front().fondInitialMineur(), 0);
    EXPECT_EQ(ouvertes.front().magasinCode(), QStringLiteral("MAG-1"));
    EXPECT_TRUE(boutonBarre(ecran, "fermerSession")->isVisibleTo(page));
    EXPECT_EQ(ecran.erreur(), QString());
    // The opening asked for a run: its operation reaches the server.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.banc.requetesVers(QStringLiteral("/sync/push")).empty(); }));
    // The opening must be in the very first push, hence front(). The body is searched as text,
    // without relying on the layout of the message.
    EXPECT_NE(ecran.banc.requetesVers(QStringLiteral("/sync/push")).front().corps.indexOf("session.ouvrir"), -1);
}

// The float is typed in the opening dialog: an unreadable one keeps the
// dialog with what was typed and says why under the field.
TEST(CaissePage, UnFondIlisibleDitMontantInvalideSansRienOuvrir)
{
    struct Cas
    {
        const char *nom;
        const char *saisi;
    };
    // The empty entry is a real answer that wipes the proposed 0. It is not the same as passing
    // std::nullopt, which leaves the proposal in place and opens the till.
    const Cas cas[] = {
        {"lettres", "abc"},
        {"negatif", "-500"},
        {"vide", ""},
        // The franc CFA has no decimals.
        {"decimales", "12,5"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each entry, because a refusal leaves its dialog open and would get in
        // the way of the next one.
        EcranCaisse ecran;
        ecran.ouvrir();
        EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse")));
        ecran.repondre("ouvertureCaisse", QString::fromUtf8(c.saisi));
        EXPECT_EQ(ecran.refus("ouvertureCaisse"), QStringLiteral("Montant invalide."));
        // The field keeps the text exactly as typed, so the cashier can correct it instead of
        // starting again.
        EXPECT_EQ(EcranReferentiels::champ(ecran.dialogue("ouvertureCaisse"), "champ"), QString::fromUtf8(c.saisi));
        // A bad amount is settled inside the dialog. Nothing may leak to the page behind it: no
        // error line, no bar, no session and no operation.
        EXPECT_EQ(ecran.erreur(), QString());
        EXPECT_TRUE(ecran.fermee());
        EXPECT_TRUE(sessions(ecran).empty());
        EXPECT_EQ(ecran.snack(), nullptr);
        EXPECT_TRUE(ecran.operations().empty());
    }
}

TEST(CaissePage, AnnulerNOuvreRienEtUneOuvertureReussieEffaceLErreur)
{
    EcranCaisse ecran;
    ecran.ouvrir();
    // Looks the button up at each call, so no pointer is held from one opening to the next.
    auto cliquerOuvrir = [&] { EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse"))); };
    cliquerOuvrir();
    // The last argument set to false cancels the dialog. The amount is a valid one on purpose:
    // only the cancellation can explain that no session appears.
    ecran.repondre("ouvertureCaisse", QStringLiteral("2500"), false);
    EXPECT_TRUE(sessions(ecran).empty());
    EXPECT_EQ(ecran.erreur(), QString());

    cliquerOuvrir();
    ecran.repondre("ouvertureCaisse", QStringLiteral("x"));
    EXPECT_EQ(ecran.refus("ouvertureCaisse"), QStringLiteral("Montant invalide."));
    // Typed again in the same dialog.
    ecran.repondre("ouvertureCaisse", QStringLiteral(" 2 500 "));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte(); }));
    ASSERT_EQ(sessions(ecran).size(), 1u);
    // Spaces around and inside the amount are ignored, so " 2 500 " reads as 2500. The currency
    // has no decimals, so the minor amount is that same number.
    EXPECT_EQ(sessions(ecran).front().fondInitialMineur(), 2500);
    EXPECT_EQ(ecran.erreur(), QString());
}

TEST(CaissePage, UnRefusDeLaCaisseVaDansLaLigneDErreurEtLaBarreRouge)
{
    EcranCaisse ecran;
    // With no store left, the amount is still valid but the opening itself cannot succeed. The
    // refusal thus comes after the dialog has accepted its answer, which is why it is shown on the
    // page and not under the field.
    ecran.db().supprimerTout(ecran.db().magasinsLocaux());
    ecran.ouvrir();
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse")));
    ecran.repondre("ouvertureCaisse", std::nullopt);
    const QString refus = QStringLiteral("Aucun magasin : lancez d'abord le chargement initial.");
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.erreur() == refus; }));
    EXPECT_EQ(ecran.texteSnack(), refus);
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.fermee());
    EXPECT_TRUE(sessions(ecran).empty());
}

// Three active products and a withdrawn one, in a session already open.
struct EcranRecherche : EcranCaisse
{
    // The products and the session are written before ouvrir(), so the page finds them at its
    // first load and goes straight to the open till. The barcodes 6001, 6002 and 6003 share a
    // beginning so that a partial code can match several products, one of them withdrawn.
    EcranRecherche()
    {
        produit({.uuid = "p-riz", .libelle = "Riz parfume", .codebarre = "6001", .prixMineur = 1500});
        produit({.uuid = "p-brise", .libelle = "Riz brise", .codebarre = "6002", .prixMineur = 900});
        produit({.uuid = "p-huile", .libelle = "Huile de palme", .codebarre = "3022", .prixMineur = 1200});
        produit({.uuid = "p-vieux", .libelle = "Riz ancien", .codebarre = "6003", .statut = "de"});
        sessionOuverte();
        ouvrir();
    }
};

TEST(CaissePage, LaRechercheSuitChaqueFrappe)
{
    EcranRecherche ecran;
    ASSERT_TRUE(ecran.ouverte());
    EXPECT_EQ(ecran.recherche()->placeholderText(), QStringLiteral("Produit ou code-barres"));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("scanner"))->toolTip(), QStringLiteral("Scanner avec la caméra"));
    // An empty search lists every active product by label.
    EXPECT_TRUE(ecran.attendreProduits({QStringLiteral("Huile de palme"), QStringLiteral("Riz brise"),
                                        QStringLiteral("Riz parfume")}));
    ecran.taper(QStringLiteral("r"));
    // The match ignores case, and "Huile de palme" drops out because it has no r. "Riz ancien"
    // matches too but stays out, being withdrawn.
    EXPECT_TRUE(ecran.attendreProduits({QStringLiteral("Riz brise"), QStringLiteral("Riz parfume")}));
    // taper() adds to what the field holds, so the search is now "riz p". That rules out "Riz
    // brise", where a b follows the space.
    ecran.taper(QStringLiteral("iz p"));
    EXPECT_TRUE(ecran.attendreProduits({QStringLiteral("Riz parfume")}));
    EXPECT_EQ(ecran.produits().front()->sousTitre()->text(), fcfa("1 500"));

    ecran.recherche()->clear();
    EXPECT_TRUE(ecran.attendreProduits({QStringLiteral("Huile de palme"), QStringLiteral("Riz brise"),
                                        QStringLiteral("Riz parfume")}));
    // A part of a barcode finds its product too.
    ecran.taper(QStringLiteral("302"));
    // "302" is the start of 3022 and appears in no label and in no other barcode, so this row can
    // only come from the barcode search.
    EXPECT_TRUE(ecran.attendreProduits({QStringLiteral("Huile de palme")}));
    ecran.recherche()->clear();
    ecran.taper(QStringLiteral("zz"));
    EXPECT_TRUE(ecran.attendreProduits({}));
}

TEST(CaissePage, LaPastilleMontreLeStockAVendre)
{
    // Quantities are in thousandths of a unit. A null pastille means the row must carry no stock
    // label at all, and nom only serves to identify the entry in a failure.
    struct Cas
    {
        const char *nom;
        qint64 stockMilli;
        bool gestionStock;
        qint64 venduNonCompte;
        const char *pastille;
        bool rouge;
    };
    // The label shows the known stock less what this till sold and the stock does not yet reflect:
    // 5000 - 2000 = 3000 gives "Stock 3". For 1000 - 3000 = -2000 it says "Rupture", as it does at
    // zero, and never shows a negative figure.
    const Cas cas[] = {
        {"en stock", 3500, true, 0, "Stock 3,5", false},
        {"moins ce que le poste a vendu", 5000, true, 2000, "Stock 3", false},
        {"a zero", 0, true, 0, "Rupture", true},
        {"en dessous de zero", 1000, true, 3000, "Rupture", true},
        {"stock non suivi", 0, false, 0, nullptr, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCaisse ecran;
        ecran.produit({.uuid = "p-1", .libelle = "Savon", .stockMilli = c.stockMilli, .gestionStock = c.gestionStock});
        // The sale is recorded as a movement row and stockMilli is left untouched, so the
        // subtraction has to be made by the page when it shows the product.
        if (c.venduNonCompte > 0)
            ecran.db().inserer(ecran.db().mouvementsStockLocaux(),
                               MouvementsStockLocauxCompanion::insert(QStringLiteral("sortie-1"), QStringLiteral("p-1"),
                                                                      c.venduNonCompte, QStringLiteral("v-0"),
                                                                      QStringLiteral("op-0")));
        ecran.sessionOuverte();
        ecran.ouvrir();
        ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Savon")}));
        auto *pastille = ecran.produits().front()->findChild<QLabel *>(QStringLiteral("stock"));
        if (!c.pastille) {
            EXPECT_EQ(pastille, nullptr);
            continue;
        }
        ASSERT_NE(pastille, nullptr);
        EXPECT_EQ(pastille->text(), QString::fromUtf8(c.pastille));
        // The colour is looked for in the style sheet of the label, red for out of stock and green
        // otherwise. Changing either shade in the page means changing it here too.
        EXPECT_NE(pastille->styleSheet().indexOf(c.rouge ? QStringLiteral("#dc3545") : QStringLiteral("#198754")), -1);
    }
}

TEST(CaissePage, EntreeNAjouteQueLeProduitDuCodeExact)
{
    EcranRecherche ecran;
    ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Huile de palme"), QStringLiteral("Riz brise"),
                                        QStringLiteral("Riz parfume")}));
    ecran.taper(QStringLiteral("6001"));
    ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Riz parfume")}));
    ecran.entree();
    ASSERT_EQ(ecran.lignesPanier().size(), 1u);
    EXPECT_EQ(ecran.lignesPanier().front().produitUuid(), QStringLiteral("p-riz"));
    // One unit is 1000 thousandths.
    EXPECT_EQ(ecran.lignesPanier().front().quantiteMilli(), 1000);
    EXPECT_EQ(ecran.recherche()->text(), QString());
    EXPECT_TRUE(ecran.attendreProduits({QStringLiteral("Huile de palme"), QStringLiteral("Riz brise"),
                                        QStringLiteral("Riz parfume")}));

    // Neither a part of a label listing several products, nor an unknown
    // code, nor a withdrawn product's barcode, nor an empty field (though a
    // product carries an empty barcode) adds anything.
    ecran.produit({.uuid = "p-sans-code", .libelle = "Vrac", .codebarre = ""});
    for (const char *texte : {"riz", "999", "6003", "600", "", "  "}) {
        SCOPED_TRACE(texte);
        ecran.recherche()->clear();
        ecran.taper(QString::fromUtf8(texte));
        // The predicate is never true, so this is a plain pause of 20 ms that lets the list
        // settle. The list for these texts is not known in advance here, so there is nothing
        // precise to wait for.
        BancSession::attendreQue([] { return false; }, std::chrono::milliseconds(20));
        // Taken just before Enter and compared just after, to show that an Enter without effect
        // leaves the rows alone as well as the cart.
        const QStringList listes = ecran.libellesProduits();
        ecran.entree();
        // The text stays when Enter finds nothing to add. It is cleared only once a product has
        // been identified, even if the cart then refuses that product for lack of stock.
        EXPECT_EQ(ecran.recherche()->text(), QString::fromUtf8(texte));
        EXPECT_EQ(ecran.libellesProduits(), listes);
        EXPECT_EQ(ecran.lignesPanier().size(), 1u);
        EXPECT_EQ(ecran.lignesPanier().front().quantiteMilli(), 1000);
        EXPECT_EQ(ecran.erreur(), QString());
    }
}

// Regression: once the till opened, its search had no keyboard focus and
// typing went nowhere. The till is worked from the keyboard: Enter adds the
// only product listed, the arrows choose among several, a barcode still adds.
TEST(CaissePage, LaCaisseSeTravailleAuClavier)
{
    EcranRecherche ecran;
    // Qt reports a focus widget only while one of the application's windows is active. Without
    // this wait the focus checks could fail on a page that behaves well.
    ecran.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.fenetre));
    const QStringList tous{QStringLiteral("Huile de palme"), QStringLiteral("Riz brise"), QStringLiteral("Riz parfume")};
    ASSERT_TRUE(ecran.attendreProduits(tous));
    ASSERT_EQ(QApplication::focusWidget(), ecran.recherche());
    // Asks for the focused widget again at each key, as a real keyboard would. Sending the keys to
    // the search field directly would hide a lost focus.
    const auto clavier = [] { return QApplication::focusWidget(); };
    // Lists the products in cart order, so the comparisons below check the order of the additions
    // as well as their content.
    const auto produitsDuPanier = [&] {
        QStringList uuids;
        for (const PanierLigneLocale &ligne : ecran.lignesPanier())
            uuids << ligne.produitUuid();
        return uuids;
    };

    QTest::keyClicks(clavier(), QStringLiteral("huile"));
    ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Huile de palme")}));
    QTest::keyClick(clavier(), Qt::Key_Return);
    EXPECT_EQ(produitsDuPanier(), QStringList{QStringLiteral("p-huile")});
    ASSERT_TRUE(ecran.attendreProduits(tous));
    // The focus must be back in the search after an addition, since the next keys go wherever it
    // is.
    ASSERT_EQ(clavier(), ecran.recherche());

    // Two listed and none chosen: Enter waits for a choice.
    QTest::keyClicks(clavier(), QStringLiteral("riz"));
    ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Riz brise"), QStringLiteral("Riz parfume")}));
    QTest::keyClick(clavier(), Qt::Key_Return);
    EXPECT_EQ(produitsDuPanier(), QStringList{QStringLiteral("p-huile")});
    // Down past the last row stays on it; Up comes back.
    for (const Qt::Key touche : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(clavier(), touche);
    // The four keys go to row 0, to row 1, stay on row 1, then return to row 0. Row 1 is checked
    // as well because only one row may be chosen at a time.
    EXPECT_TRUE(ecran.produits().at(0)->choisie());
    EXPECT_FALSE(ecran.produits().at(1)->choisie());
    QTest::keyClick(clavier(), Qt::Key_Down);
    EXPECT_TRUE(ecran.produits().at(1)->choisie());
    QTest::keyClick(clavier(), Qt::Key_Return);
    // Row 1 is "Riz parfume", so Enter takes the chosen row and not the first one listed.
    EXPECT_EQ(produitsDuPanier(), (QStringList{QStringLiteral("p-huile"), QStringLiteral("p-riz")}));
    ASSERT_TRUE(ecran.attendreProduits(tous));

    // Enter follows the code with no wait for the list, as it does with a barcode reader. An exact
    // code must be honoured even if the rows have not caught up yet.
    QTest::keyClicks(clavier(), QStringLiteral("6002"));
    QTest::keyClick(clavier(), Qt::Key_Return);
    EXPECT_EQ(produitsDuPanier(), (QStringList{QStringLiteral("p-huile"), QStringLiteral("p-riz"), QStringLiteral("p-brise")}));
    EXPECT_EQ(clavier(), ecran.recherche());
}

// Regression: the closed till gave the keyboard to nothing, so a cashier
// had to reach for the mouse to open it. Enter opens it, the float is typed
// in the dialog, and the search has the keyboard once the till is open.
TEST(CaissePage, FermeeElleSOuvreAuClavier)
{
    EcranCaisse ecran;
    ecran.produit({.uuid = "p-riz", .libelle = "Riz parfume", .codebarre = "6001"});
    ecran.ouvrir();
    ecran.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.fenetre));
    ASSERT_TRUE(ecran.fermee());
    ASSERT_EQ(QApplication::focusWidget(), ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse")));

    // A QPushButton outside a dialog does not react to Enter by default, because its autoDefault
    // property is off. Having the focus is therefore not enough, and the page must see to it that
    // Enter works.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QDialog *ouverture = ecran.dialogue("ouvertureCaisse");
    ASSERT_NE(ouverture, nullptr);
    // The float's field has the keyboard, its proposal selected.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ouverture->isAncestorOf(QApplication::focusWidget()); }));
    // These digits must replace the proposed 0. Were it not selected, typing in front of it would
    // give 100000 instead of 10000.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte(); }));
    ASSERT_EQ(sessions(ecran).size(), 1u);
    EXPECT_EQ(sessions(ecran).front().fondInitialMineur(), 10000);
    // The window is the cashier's again once the dialog is gone.
    ecran.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.fenetre));
    EXPECT_TRUE(BancSession::attendreQue([&] { return QApplication::focusWidget() == ecran.recherche(); }));
}

TEST(CaissePage, UnAjoutRefuseSeMontreEtLeChampSeVideQuandMeme)
{
    EcranCaisse ecran;
    // A stock of 0 makes the cart refuse this product, although its barcode is found.
    ecran.produit({.uuid = "p-vide", .libelle = "Lait", .codebarre = "7001", .stockMilli = 0});
    ecran.produit({.uuid = "p-plein", .libelle = "Sucre", .codebarre = "7002"});
    ecran.sessionOuverte();
    ecran.ouvrir();
    ecran.taper(QStringLiteral("7001"));
    ecran.entree();
    const QString refus = QStringLiteral("Stock insuffisant pour Lait (disponible : 0).");
    EXPECT_EQ(ecran.erreur(), refus);
    EXPECT_EQ(ecran.texteSnack(), refus);
    EXPECT_TRUE(ecran.snackRouge());
    // A refused product still clears the field. Left there, 7001 would be joined to the next code
    // typed and neither would be found.
    EXPECT_EQ(ecran.recherche()->text(), QString());
    EXPECT_TRUE(ecran.lignesPanier().empty());

    // A tap on a row adds one unit; the search and its rows stay as they were.
    ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Lait"), QStringLiteral("Sucre")}));
    ecran.taper(QStringLiteral("suc"));
    ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Sucre")}));
    LigneCompte *sucre = ecran.produits().front();
    EcranReferentiels::cliquer(sucre);
    // The same row pointer is used twice, which only works because adding from a row does not
    // rebuild the list. The identity check below guards that.
    EcranReferentiels::cliquer(sucre);
    ASSERT_EQ(ecran.lignesPanier().size(), 1u);
    EXPECT_EQ(ecran.lignesPanier().front().quantiteMilli(), 2000);
    EXPECT_EQ(ecran.recherche()->text(), QStringLiteral("suc"));
    EXPECT_EQ(ecran.produits().front(), sucre);
    // The successful additions also removed the earlier refusal about "Lait" from the error line.
    EXPECT_EQ(ecran.erreur(), QString());
}

TEST(CaissePage, LaFermetureMontreLAttenduPuisLEcartNegatif)
{
    EcranCaisse ecran;
    // The session starts with a float of 1500 and has no sale, so the cash expected at closing is
    // exactly 1500.
    ecran.sessionOuverte(1500);
    CaissePage *page = ecran.ouvrir();
    EcranReferentiels::cliquer(boutonBarre(ecran, "fermerSession"));
    QDialog *dialogue = ecran.dialogue("fermetureCaisse");
    ASSERT_NE(dialogue, nullptr);
    const QStringList textes = EcranCaisse::textes(dialogue);
    EXPECT_TRUE(textes.contains(QStringLiteral("Fermer la session")));
    EXPECT_TRUE(textes.contains(QStringLiteral("Espèces attendues : ") + fcfa("1 500")));
    EXPECT_TRUE(textes.contains(QStringLiteral("Espèces comptées (FCFA)")));
    // Unlike the opening, the closing proposes no figure: the cashier has to enter what was really
    // counted.
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "champ"), QString());
    EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Fermer"));
    ecran.repondre("fermetureCaisse", QStringLiteral("1000"));

    QDialog *resultat = ecran.dialogue("sessionFermee");
    ASSERT_NE(resultat, nullptr);
    EXPECT_TRUE(EcranCaisse::textes(resultat).contains(QStringLiteral("Session fermée")));
    // The gap is the counted cash less the expected cash: 1000 - 1500 = -500, so a shortage is
    // negative. The same value is checked below in the stored session.
    EXPECT_EQ(resultat->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Ventes : 0\nChiffre d'affaires : ") + fcfa("0") + QStringLiteral("\nAttendu : ")
                  + fcfa("1 500") + QStringLiteral("\nCompté : ") + fcfa("1 000") + QStringLiteral("\nÉcart : ")
                  + fcfa("-500"));
    // Behind the result, the till is closed already.
    EXPECT_TRUE(ecran.fermee());
    EXPECT_FALSE(boutonBarre(ecran, "fermerSession")->isVisibleTo(page));
    const auto fermees = sessions(ecran);
    ASSERT_EQ(fermees.size(), 1u);
    EXPECT_EQ(fermees.front().statut(), QStringLiteral("fermee"));
    EXPECT_EQ(fermees.front().ecartMineur(), -500);
    EXPECT_EQ(resultat->findChild<QPushButton *>(QStringLiteral("ok"))->text(), QStringLiteral("OK"));
    EcranReferentiels::presser(resultat, "ok");
    EXPECT_EQ(ecran.erreur(), QString());
    ASSERT_TRUE(BancSession::attendreQue([&] {
        const auto envois = ecran.banc.requetesVers(QStringLiteral("/sync/push"));
        // The closing is looked for in the latest push, since earlier ones may carry other
        // operations.
        return !envois.empty() && envois.back().corps.indexOf("session.fermer") != -1;
    }));
}

// Once the session is closed, its cash goes to the safe or the bank from the
// till itself, for those who may remit.
TEST(CaissePage, FermeeElleOuvreLeVersementDeSesEspecesAQuiPeutVerser)
{
    for (const bool peutVerser : {false, true}) {
        SCOPED_TRACE(peutVerser ? "peut verser" : "sans droit de verser");
        EcranCaisse ecran;
        // The right is granted before the page is shown, so the page is never opened under one set
        // of rights and used under another.
        if (peutVerser)
            ecran.accorder({droits::versements_create});
        ecran.sessionOuverte(1500);
        CaissePage *page = ecran.ouvrir();
        // Hidden in both passes while the session is open, even for someone who may remit.
        EXPECT_FALSE(boutonBarre(ecran, "verserEspeces")->isVisibleTo(page));
        EcranReferentiels::cliquer(boutonBarre(ecran, "fermerSession"));
        ecran.repondre("fermetureCaisse", QStringLiteral("1500"));
        QDialog *resultat = ecran.dialogue("sessionFermee");
        ASSERT_NE(resultat, nullptr);
        EcranReferentiels::presser(resultat, "ok");
        ASSERT_TRUE(ecran.fermee());
        // With the session closed, the right alone decides whether the button shows.
        EXPECT_EQ(boutonBarre(ecran, "verserEspeces")->isVisibleTo(page), peutVerser);
        if (!peutVerser)
            continue;
        EcranReferentiels::cliquer(boutonBarre(ecran, "verserEspeces"));
        EXPECT_TRUE(BancSession::attendreQue(
            [&] { return ecran.sommet()->objectName() == QStringLiteral("nouveauVersementPage"); }));
    }
}

TEST(CaissePage, LaFermetureRefuseeGardeLaSessionOuverte)
{
    EcranCaisse ecran;
    ecran.produit({.uuid = "p-1", .libelle = "Savon", .codebarre = "5001"});
    ecran.sessionOuverte(1500);
    ecran.ouvrir();

    // An empty count is no amount: the dialog says so and stays.
    EcranReferentiels::cliquer(boutonBarre(ecran, "fermerSession"));
    ecran.repondre("fermetureCaisse", QString());
    EXPECT_EQ(ecran.refus("fermetureCaisse"), QStringLiteral("Montant invalide."));
    EXPECT_EQ(ecran.erreur(), QString());
    EXPECT_EQ(ecran.snack(), nullptr);
    // Cancels the dialog that the refusal left open, so that the next closing starts from a new
    // one.
    ecran.repondre("fermetureCaisse", std::nullopt, false);

    ecran.taper(QStringLiteral("5001"));
    ecran.entree();
    ASSERT_EQ(ecran.lignesPanier().size(), 1u);
    EcranReferentiels::cliquer(boutonBarre(ecran, "fermerSession"));
    // The count matches the expected cash, so the dialog accepts it and the line in the cart is
    // the sole reason for the refusal. That is why the message goes to the page this time, not
    // under the field.
    ecran.repondre("fermetureCaisse", QStringLiteral("1500"));
    const QString refus = QStringLiteral("Videz ou encaissez le panier avant de fermer la session.");
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.erreur() == refus; }));
    EXPECT_EQ(ecran.texteSnack(), refus);
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.ouverte());
    EXPECT_EQ(sessions(ecran).front().statut(), QStringLiteral("ouverte"));
    // The result dialog must not appear after a refusal, since it would announce a closing that
    // did not take place.
    EXPECT_TRUE(ecran.fenetre.findChildren<QDialog *>(QStringLiteral("sessionFermee")).isEmpty());
}

TEST(CaissePage, LeTiroirDitSonIssueSurUneBarreSansToucherLaLigneDErreur)
{
    struct Cas
    {
        const char *nom;
        const char *imprimante;
        int codeSortie;
        const char *texte;
        bool rouge;
    };
    // The exit code stands for the result of the launched command: 0 opens the drawer and 1 means
    // the printer could not be reached. A null printer leaves the setting unset, and the refusal
    // then comes from that and not from the exit code.
    const Cas cas[] = {
        {"ouvert", "EPSON TM-T20", 0, "Tiroir-caisse ouvert.", false},
        {"sans imprimante", nullptr, 0,
         "Tiroir-caisse non ouvert : Aucune imprimante de tiroir-caisse n'est choisie sur ce poste : menu « Poste de caisse ».", true},
        {"imprimante injoignable", "EPSON TM-T20", 1,
         "Tiroir-caisse non ouvert : Le tiroir-caisse n'a pas pu être ouvert (imprimante « EPSON TM-T20 » injoignable).", true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCaisse ecran;
        // The settings go to a file in a temporary folder, so the printer chosen here never
        // touches those of the machine running the tests.
        QTemporaryDir dossier;
        LanceurEssai windows;
        windows.issue = LanceurEssai::sortie(c.codeSortie);
        TiroirService tiroir(windows, std::make_shared<QSettings>(dossier.filePath(QStringLiteral("poste.ini")),
                                                                  QSettings::IniFormat));
        if (c.imprimante)
            tiroir.definirImprimante(QString::fromUtf8(c.imprimante));
        // The lambda borrows the local tiroir while the hook outlives this pass, so the hook must
        // not be called once the pass is over. The next pass assigns it anew.
        ouvrirTiroirCaisse() = [&tiroir] { return tiroir.ouvrir(); };
        // Deleting the stores provokes a refusal at opening, which puts a known text in the error
        // line before the drawer is tried.
        ecran.db().supprimerTout(ecran.db().magasinsLocaux());
        ecran.ouvrir();
        // An earlier refusal stays in the error line.
        EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse")));
        ecran.repondre("ouvertureCaisse", QStringLiteral("2500"));
        const QString refus = QStringLiteral("Aucun magasin : lancez d'abord le chargement initial.");
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.erreur() == refus; }));

        EcranReferentiels::cliquer(boutonBarre(ecran, "tiroir"));
        // The bar may still show the earlier refusal, so the wait is for the new text and not
        // merely for a bar.
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.texteSnack() == QString::fromUtf8(c.texte); }));
        EXPECT_EQ(ecran.snackRouge(), c.rouge);
        // The outcome of the drawer, good or bad, goes to the bar only: it neither replaces nor
        // clears the refusal already in the error line.
        EXPECT_EQ(ecran.erreur(), refus);
    }
}

TEST(CaissePage, LesDernieresVentesSOuvrentAuDessusDeLaCaisse)
{
    EcranCaisse ecran;
    CaissePage *page = ecran.ouvrir();
    EcranReferentiels::cliquer(boutonBarre(ecran, "dernieresVentes"));
    ASSERT_NE(dynamic_cast<DernieresVentesPage *>(ecran.sommet()), nullptr);
    ecran.navigateur->retour();
    // Going back must uncover the same page object, not a newly built one, so the till keeps its
    // state.
    EXPECT_EQ(ecran.sommet(), page);
    EXPECT_TRUE(ecran.fermee());
}

TEST(CaissePage, LeMenuEtLaTuileVendreOuvrentLaCaisse)
{
    EcranCaisse ecran;
    std::vector<QWidget *> pages;
    for (const GroupeMenu &groupe : groupesMenu()) {
        for (const RubriqueMenu &rubrique : groupe.rubriques) {
            // The page factory is tested before it is called, as a menu entry may come without
            // one.
            if (rubrique.titre == QStringLiteral("Caisse") && rubrique.page)
                pages.push_back(rubrique.page(ecran.banc.controleur()));
        }
    }
    // The tile is asked for with the right to open a session as the only one granted, so that
    // right must be enough to see it.
    for (const ActionRapide &action : actionsVisibles({droits::session_open})) {
        if (action.libelle == QStringLiteral("Vendre"))
            pages.push_back(action.page(ecran.banc.controleur()));
    }
    // Exactly two pages are expected in total, so a missing entry or a duplicate one fails here.
    ASSERT_EQ(pages.size(), 2u);
    for (QWidget *page : pages) {
        EXPECT_NE(dynamic_cast<CaissePage *>(page), nullptr);
        // These pages were never shown or handed to the screen, so the test owns them and has to
        // delete them.
        delete page;
    }
}

TEST(CaissePage, EnAnglaisSeulsLesTextesDeLaTableSontTraduits)
{
    EcranCaisse ecran;
    ecran.produit({.uuid = "p-1", .libelle = "Savon"});
    ouvrirTiroirCaisse() = []() -> QCoro::Task<QString> { co_return QStringLiteral("Tiroir-caisse ouvert."); };
    // The language belongs to a single object shared by the process and is set before the page is
    // built. No ASSERT may stand between here and the switch back to French, because its early
    // return would leave the following tests in English.
    attendre(Langue::instance().definir(QStringLiteral("en"), ecran.banc.appareil.secrets));
    ecran.ouvrir();
    QStringList textes = {ecran.trouver<QLabel>(QStringLiteral("titre"))->text(),
                          boutonBarre(ecran, "tiroir")->toolTip(),
                          boutonBarre(ecran, "dernieresVentes")->toolTip(),
                          boutonBarre(ecran, "fermerSession")->toolTip(),
                          ecran.trouver<QLabel>(QStringLiteral("texteFermee"))->text(),
                          ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse"))->text()};
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse")));
    QDialog *dialogue = ecran.dialogue("ouvertureCaisse");
    textes << dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text()
           << EcranCaisse::textes(dialogue).filter(QStringLiteral("(FCFA)"))
           << dialogue->findChild<QPushButton *>(QStringLiteral("annuler"))->text()
           << dialogue->findChild<QPushButton *>(QStringLiteral("confirmer"))->text();
    ecran.repondre("ouvertureCaisse", std::nullopt);
    // Waits for a product row as well as for the open till, because the stock label read next is
    // found inside the first row.
    BancSession::attendreQue([&] { return ecran.ouverte() && !ecran.produits().empty(); });
    textes << ecran.recherche()->placeholderText() << ecran.trouver<QToolButton>(QStringLiteral("scanner"))->toolTip()
           << ecran.produits().front()->findChild<QLabel *>(QStringLiteral("stock"))->text()
           << ecran.trouver<QPushButton>(QStringLiteral("encaisser"))->text()
           << ecran.trouver<QToolButton>(QStringLiteral("actions"))->toolTip();
    for (QAction *action : ecran.trouver<QToolButton>(QStringLiteral("actions"))->menu()->actions())
        textes << action->text();
    // The texts are already copied into the list, so French can be restored before the comparison.
    attendre(Langue::instance().definir(QStringLiteral("fr"), ecran.banc.appareil.secrets));

    // The order follows the reading above. "Open the register" comes twice, from the button and
    // from the dialog title, and "Fond de caisse (FCFA)" stays in French because the table has no
    // translation for it.
    EXPECT_EQ(textes, QStringList({"Point of sale", "Open the cash drawer", "Latest sales", "Close the session",
                                   "The register is closed", "Open the register", "Open the register",
                                   "Fond de caisse (FCFA)", "Cancel", "Open", "Product or barcode",
                                   "Scan with the camera", "Stock 10", "Charge", "More actions",
                                   "Discount on the total", "Put on hold", "Empty the cart"}));
}

} // namespace
