/*
 * Checks the navigation frame of the application: a fixed side panel in wide windows, a drawer
 * with a handle in narrow ones, and the stack of pages beside them. The tests show the frame alone
 * or inside the whole application, then resize, click or drag, and read the result from the frame
 * and from NavigationGlobale, which gives the current frame and stack. The home page and the menu
 * come on later turns of the event loop, so code that builds the frame itself waits until
 * tour_suivant has nothing pending.
 */
#include "tests/ui/navigation/ecran_menu.h"

#include "gestion/droits.h"
#include "ui/accueil/accueil_page.h"
#include "tests/support/attendre.h"
#include "ui/compte/serveur_page.h"
#include "socle/base/langue.h"
#include "socle/widgets/navigateur.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/ligne_menu.h"
#include "ui/navigation/menu_lateral.h"
#include "ui/commun/tour_suivant.h"
#include "socle/widgets/navigation_globale.h"
#include "app/orvantis_mobile_app.h"
#include "app/premieres_pages.h"
#include "ui/session/bienvenue_page.h"
#include "ui/synchro/synchro_page.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The handle exists in both layouts and is merely hidden beside the panel, so the tests use the
// result without a null check.
QToolButton *poignee(const CadreNavigation *cadre)
{
    return cadre->findChild<QToolButton *>(QStringLiteral("poignee-menu"));
}

// A window width, and whether the fixed panel is expected there in place of the drawer.
struct CasLargeur
{
    int largeur;
    bool permanent;
};

// The threshold belongs to the wide side: 1000 gives the panel and 999 the drawer. In both layouts
// the frame is the one registered in NavigationGlobale, with its own stack of pages.
TEST(CadreNavigation, MilleLogicalPixelsMontrentLePanneauNeufCentQuatreVingtDixNeufLeTiroir)
{
    for (const CasLargeur cas : {CasLargeur{999, false}, CasLargeur{1000, true}}) {
        SCOPED_TRACE(cas.largeur);
        EcranMenu ecran;
        ecran.afficher(cas.largeur);
        EXPECT_EQ(ecran.cadre->panneau() != nullptr, cas.permanent);
        EXPECT_EQ(poignee(ecran.cadre)->isVisible(), !cas.permanent);
        EXPECT_EQ(ecran.cadre->findChild<QWidget *>(QStringLiteral("separateurCadre"))->isVisible(), cas.permanent);
        EXPECT_EQ(NavigationGlobale::echafaud, ecran.cadre);
        EXPECT_EQ(NavigationGlobale::navigateur, ecran.cadre->pages());
        if (cas.permanent) {
            EXPECT_TRUE(ecran.cadre->panneau()->isVisible());
            EXPECT_EQ(ecran.cadre->panneau()->width(), MenuLateral::largeur);
            // The pages get what the panel leaves, less one pixel for the separator.
            EXPECT_EQ(ecran.cadre->pages()->width(), cas.largeur - MenuLateral::largeur - 1);
        } else {
            EXPECT_EQ(ecran.cadre->pages()->width(), cas.largeur);
            EXPECT_EQ(poignee(ecran.cadre)->size(), QSize(22, 54));
            // 720 * 0.42 is 302.4, cut to 302 by the conversion.
            EXPECT_EQ(poignee(ecran.cadre)->y(), int(720 * 0.42));
            EXPECT_EQ(poignee(ecran.cadre)->accessibleName(), QStringLiteral("Ouvrir le menu"));
        }
        // The panel never opens a drawer.
        NavigationGlobale::ouvrir();
        EXPECT_EQ(ecran.cadre->tiroir() != nullptr, !cas.permanent);
    }
}

// The frame comes at the end of the session's opening, a long turn already:
// its home page and its menu each come on a turn of their own, what the home
// page's turn posted (its paint) before the menu.
TEST(CadreNavigation, LAccueilPuisLeMenuViennentChacunAUnTourApresLeCadre)
{
    EcranMenu ecran;
    // Empty until the home page's posted call has run, so comparing it with false later also
    // proves that the call took place.
    std::optional<bool> menuAuTourDeLAccueil;
    ecran.cadre = new CadreNavigation(
        ecran.banc.controleur(),
        [&] {
            auto *accueil = new QLabel(QStringLiteral("Accueil"));
            accueil->setObjectName(QStringLiteral("accueil"));
            // Posted while the home page is being built, as its paint would be, to note whether
            // the menu was already there at that moment.
            QMetaObject::invokeMethod(
                accueil, [&] { menuAuTourDeLAccueil = ecran.cadre->panneau() != nullptr; }, Qt::QueuedConnection);
            return accueil;
        },
        {});
    ecran.racine->definirPremiere(ecran.cadre);
    ecran.fenetre.resize(1280, 720);
    ecran.fenetre.show();
    // No turn of the event loop has passed since the window was shown, so the frame has no page or
    // panel yet and shows neither handle nor separator.
    EXPECT_EQ(ecran.cadre->pages()->profondeur(), 0);
    EXPECT_EQ(ecran.cadre->panneau(), nullptr);
    EXPECT_FALSE(poignee(ecran.cadre)->isVisible());
    EXPECT_FALSE(ecran.cadre->findChild<QWidget *>(QStringLiteral("separateurCadre"))->isVisible());

    ASSERT_TRUE(BancSession::attendreQue([] { return !tour_suivant::enAttente(); }));
    EXPECT_EQ(menuAuTourDeLAccueil, std::optional(false));
    EXPECT_EQ(ecran.sommet(), QStringLiteral("accueil"));
    ASSERT_NE(ecran.cadre->panneau(), nullptr);
    EXPECT_TRUE(ecran.cadre->panneau()->isVisible());
    EXPECT_EQ(ecran.cadre->pages()->width(), 1280 - MenuLateral::largeur - 1);
    EXPECT_EQ(NavigationGlobale::echafaud, ecran.cadre);
}

// The window narrows between the turn that builds the menu and the one that
// places it: the drawer's disposition, and the panel built for nothing goes.
TEST(CadreNavigation, LeMenuPrepareQuiNaPlusLaLargeurNEstPasPlace)
{
    // Watches the frame's children to catch the moment the menu has been built. ChildPolished is
    // the event to use: at ChildAdded the child's constructor may still be running, and the cast
    // to MenuLateral would then fail.
    struct Retrecir : QObject
    {
        QWidget *fenetre;
        bool eventFilter(QObject *, QEvent *evenement) override
        {
            const auto *enfant = static_cast<QChildEvent *>(evenement);
            // The filter sees every event of the frame, so the child is read only once the type
            // has matched.
            if (evenement->type() == QEvent::ChildPolished && qobject_cast<MenuLateral *>(enfant->child()))
                QMetaObject::invokeMethod(this, [this] { fenetre->resize(999, 720); }, Qt::QueuedConnection);
            return false;
        }
    };
    EcranMenu ecran;
    ecran.cadre = new CadreNavigation(
        ecran.banc.controleur(), [] { return new QLabel(QStringLiteral("Accueil")); }, {});
    Retrecir retrecir;
    retrecir.fenetre = &ecran.fenetre;
    // Installed before the frame enters the window, so that the menu cannot be built unseen.
    ecran.cadre->installEventFilter(&retrecir);
    ecran.racine->definirPremiere(ecran.cadre);
    ecran.fenetre.resize(1280, 720);
    ecran.fenetre.show();
    ASSERT_TRUE(BancSession::attendreQue([] { return !tour_suivant::enAttente(); }));
    // The resize is queued separately from the turns of tour_suivant, so it needs its own wait.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.fenetre.width() == 999; }));

    EXPECT_EQ(ecran.cadre->panneau(), nullptr);
    EXPECT_TRUE(poignee(ecran.cadre)->isVisible());
    // Sends the pending deferred deletions now; a panel already given up could otherwise still be
    // found among the children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ecran.cadre->findChildren<MenuLateral *>().isEmpty());
    NavigationGlobale::ouvrir();
    ASSERT_NE(ecran.cadre->tiroir(), nullptr);
    EXPECT_TRUE(ecran.cadre->tiroir()->isVisible());
}

// Crosses the threshold in both directions with the same frame. Going from 1000 to 999 removes the
// panel, and going from 999 to 1200 removes the drawer even though it is open.
TEST(CadreNavigation, LaFenetreQuiPasseLeSeuilChangeDeDisposition)
{
    EcranMenu ecran;
    ecran.afficher(1000);
    ASSERT_NE(ecran.cadre->panneau(), nullptr);
    ecran.redimensionner(999);
    EXPECT_EQ(ecran.cadre->panneau(), nullptr);
    EXPECT_TRUE(poignee(ecran.cadre)->isVisible());
    NavigationGlobale::ouvrir();
    ASSERT_NE(ecran.cadre->tiroir(), nullptr);
    ecran.redimensionner(1200);
    EXPECT_EQ(ecran.cadre->tiroir(), nullptr);
    EXPECT_NE(ecran.cadre->panneau(), nullptr);
    EXPECT_FALSE(poignee(ecran.cadre)->isVisible());
}

// Goes through the ways to open the drawer and to close it in one narrow window. Each step relies
// on the one before having left the drawer closed or open as checked.
TEST(CadreNavigation, LeTiroirSOuvreParOuvrirLaPoigneeOuLeBordEtSeFermeParAllerOuLeVoile)
{
    EcranMenu ecran({.droits = {droits::societe_edit}});
    ecran.afficher(999);
    EXPECT_EQ(ecran.cadre->tiroir(), nullptr);

    NavigationGlobale::ouvrir();
    ASSERT_NE(ecran.cadre->tiroir(), nullptr);
    EXPECT_TRUE(ecran.cadre->tiroir()->isVisible());
    EXPECT_FALSE(ecran.cadre->tiroir()->permanent());
    // The drawer lies at the left edge over the full height of 720, with the same width as the
    // fixed panel.
    EXPECT_EQ(ecran.cadre->tiroir()->geometry(), QRect(0, 0, MenuLateral::largeur, 720));
    NavigationGlobale::aller(new QLabel);
    EXPECT_EQ(ecran.cadre->tiroir(), nullptr);

    EcranMenu::cliquer(poignee(ecran.cadre));
    ASSERT_NE(ecran.cadre->tiroir(), nullptr);
    QTest::mouseClick(ecran.cadre->findChild<QWidget *>(QStringLiteral("voile")), Qt::LeftButton, {},
                      QPoint(600, 300));
    EXPECT_EQ(ecran.cadre->tiroir(), nullptr);

    // A drag from the left edge opens it; one that starts further in does not.
    QWidget *pages = ecran.cadre->pages();
    QTest::mousePress(pages, Qt::LeftButton, {}, QPoint(40, 400));
    QTest::mouseMove(pages, QPoint(200, 400));
    QTest::mouseRelease(pages, Qt::LeftButton, {}, QPoint(200, 400));
    EXPECT_EQ(ecran.cadre->tiroir(), nullptr);
    // A drag from x = 10 opens the drawer, while the longer one from x = 40 did not: the starting
    // point decides, not the distance. The drawer is checked before the button is released, as it
    // opens during the move.
    QTest::mousePress(pages, Qt::LeftButton, {}, QPoint(10, 400));
    QTest::mouseMove(pages, QPoint(120, 400));
    ASSERT_NE(ecran.cadre->tiroir(), nullptr);
    QTest::mouseRelease(pages, Qt::LeftButton, {}, QPoint(120, 400));

    // An entry of the drawer opens its page and closes the drawer.
    EcranMenu::cliquerRubrique(ecran.cadre->tiroir(), QStringLiteral("Paramètres et équipe"), QStringLiteral("Serveur"));
    EXPECT_EQ(ecran.cadre->tiroir(), nullptr);
    EXPECT_NE(dynamic_cast<ServeurPage *>(ecran.cadre->pages()->sommet()), nullptr);
}

// A menu entry replaces what lies above the home page and does not pile up on it. With a quick
// action already open, "Serveur" gives a depth of 2 and not 3, and "Synchronisation" keeps it at
// 2, so one retour() is enough to reach the home page.
TEST(CadreNavigation, UneRubriqueRemplaceLesPagesAuDessusDeLAccueilEtRetourRevientALAccueil)
{
    EcranMenu ecran({.droits = {droits::societe_edit}});
    ecran.afficher(1280);
    MenuLateral *menu = ecran.cadre->panneau();
    NavigationGlobale::empiler(new QLabel(QStringLiteral("action rapide")));

    EcranMenu::cliquerRubrique(menu, QStringLiteral("Paramètres et équipe"), QStringLiteral("Serveur"));
    EXPECT_EQ(ecran.cadre->pages()->profondeur(), 2);
    EXPECT_NE(dynamic_cast<ServeurPage *>(ecran.cadre->pages()->sommet()), nullptr);

    EcranMenu::cliquer(menu->findChild<LigneMenu *>(QStringLiteral("menuSynchronisation")));
    EXPECT_EQ(ecran.cadre->pages()->profondeur(), 2);
    EXPECT_NE(dynamic_cast<SynchroPage *>(ecran.cadre->pages()->sommet()), nullptr);
    ecran.cadre->pages()->retour();
    EXPECT_EQ(ecran.sommet(), QStringLiteral("accueil"));

    // Opens a page again, so that the home entry has something to remove: the depth goes from 2
    // back to 1.
    EcranMenu::cliquer(menu->findChild<LigneMenu *>(QStringLiteral("menuSynchronisation")));
    EcranMenu::cliquer(menu->findChild<LigneMenu *>(QStringLiteral("menuAccueil")));
    EXPECT_EQ(ecran.cadre->pages()->profondeur(), 1);
    EXPECT_EQ(ecran.sommet(), QStringLiteral("accueil"));
}

// Without a session the controller stays in the bienvenue state. The frame then builds no menu and
// does not register itself as echafaud, so ouvrir() has no drawer to open.
TEST(CadreNavigation, HorsDeLEtatPretLeCadreNeMontreQueSesPages)
{
    BancSession banc;
    attendre(banc.controleur().initialiser());
    ASSERT_EQ(banc.controleur().etat(), EtatApp::bienvenue);
    QWidget fenetre;
    fenetre.resize(1280, 720);
    auto *cadre = new CadreNavigation(banc.controleur(), [] { return new QLabel; }, {});
    (new QVBoxLayout(&fenetre))->addWidget(cadre);
    fenetre.show();
    ASSERT_TRUE(BancSession::attendreQue([] { return !tour_suivant::enAttente(); }));

    EXPECT_EQ(cadre->panneau(), nullptr);
    EXPECT_FALSE(poignee(cadre)->isVisible());
    EXPECT_EQ(NavigationGlobale::echafaud, nullptr);
    NavigationGlobale::ouvrir();
    EXPECT_EQ(cadre->tiroir(), nullptr);
    EXPECT_TRUE(fenetre.findChildren<MenuLateral *>().isEmpty());
    // Deleted before its window to see the frame withdraw its stack from NavigationGlobale. Qt
    // takes a deleted child out of its parent, so the window does not delete it a second time.
    delete cadre;
    EXPECT_EQ(NavigationGlobale::navigateur, nullptr);
}

// The application's root on the real first pages.
struct Racine
{
    explicit Racine(int largeur)
    {
        banc.pret();
        // Waited for separately, as synchro() can still be null once the bench is ready, and the
        // first pages are to be built with it present.
        BancSession::attendreQue([this] { return banc.controleur().synchro() != nullptr; });
        fenetre.resize(largeur, 720);
        racine = new OrvantisMobileApp(banc.controleur(), &premierePage);
        auto *disposition = new QVBoxLayout(&fenetre);
        // The default margins would make the frame narrower than the width asked for, and its
        // layout depends on that width.
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(racine);
        fenetre.show();
        // The menu and the home page's sections come on later turns.
        BancSession::attendreQue([] { return !tour_suivant::enAttente(); });
    }

    ~Racine()
    {
        // The language and the global pointers outlive the test, so the next one would otherwise
        // start in English or with pointers to deleted widgets. This runs in the destructor's body
        // because the bench that holds the secrets is still alive there.
        attendre(Langue::instance().definir(QStringLiteral("fr"), banc.appareil.secrets));
        NavigationGlobale::navigateur = nullptr;
        NavigationGlobale::echafaud = nullptr;
    }

    // Null when the first page is not a frame, as after signing out.
    CadreNavigation *cadre() const { return dynamic_cast<CadreNavigation *>(racine->navigateur()->premiere()); }

    BancSession banc;
    QWidget fenetre;
    OrvantisMobileApp *racine;
};

TEST(CadreNavigation, LEtatPretMontreLAccueilDansLeCadreEtLaDeconnexionLeRetire)
{
    Racine ecran(1280);
    // Signing out may delete the frame. The guarded pointer becomes null in that case, so the last
    // check holds for a hidden frame as well as for a deleted one.
    const QPointer<CadreNavigation> cadre = ecran.cadre();
    ASSERT_NE(cadre, nullptr);
    EXPECT_NE(dynamic_cast<AccueilPage *>(cadre->pages()->premiere()), nullptr);
    EXPECT_TRUE(cadre->pages()->premiere()->isVisible());
    EXPECT_EQ(NavigationGlobale::navigateur, cadre->pages());
    EXPECT_EQ(NavigationGlobale::echafaud, cadre);

    EcranMenu::cliquer(cadre->panneau()->findChild<LigneMenu *>(QStringLiteral("seDeconnecter")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.banc.controleur().etat() == EtatApp::bienvenue; }));
    EXPECT_NE(dynamic_cast<BienvenuePage *>(ecran.racine->navigateur()->premiere()), nullptr);
    // With the frame gone, global navigation falls back to the application's own stack.
    EXPECT_EQ(NavigationGlobale::navigateur, ecran.racine->navigateur());
    EXPECT_EQ(NavigationGlobale::echafaud, nullptr);
    EXPECT_FALSE(estAffichee(QPointer<QWidget>(cadre.data())));
}

// A change of language keeps the frame and the page opened above the home page, but replaces the
// home page under it: the depth stays at 2 and the top page is the same object.
TEST(CadreNavigation, UnChangementDeLangueGardeLesPagesOuvertesEtRefaitLAccueil)
{
    Racine ecran(999);
    CadreNavigation *cadre = ecran.cadre();
    ASSERT_NE(cadre, nullptr);
    // Guarded because the change replaces this page; the synchronisation page below is held by a
    // plain pointer, as it has to survive.
    const QPointer<QWidget> accueil = cadre->pages()->premiere();
    NavigationGlobale::ouvrir();
    EcranMenu::cliquer(cadre->tiroir()->findChild<LigneMenu *>(QStringLiteral("menuSynchronisation")));
    QWidget *synchro = cadre->pages()->sommet();
    ASSERT_NE(dynamic_cast<SynchroPage *>(synchro), nullptr);

    attendre(Langue::instance().definir(QStringLiteral("en"), ecran.banc.appareil.secrets));
    EXPECT_EQ(ecran.cadre(), cadre);
    EXPECT_EQ(cadre->pages()->sommet(), synchro);
    EXPECT_EQ(cadre->pages()->profondeur(), 2);
    EXPECT_FALSE(estAffichee(accueil));
    EXPECT_NE(dynamic_cast<AccueilPage *>(cadre->pages()->premiere()), nullptr);
    // Opened again after the change, so the title read below shows that the menu follows the new
    // language.
    NavigationGlobale::ouvrir();
    ASSERT_NE(cadre->tiroir(), nullptr);
    EXPECT_EQ(cadre->tiroir()->findChild<LigneMenu *>(QStringLiteral("menuAccueil"))->titre()->text(),
              QStringLiteral("Home"));
}

} // namespace
