/*
 * Exercises a stack of pages, the global navigation calls that drive it, and the drawer and menu
 * button that depend on the window's width. The fixture puts a real Navigateur in a shown window
 * and publishes it through a global pointer, which the navigation calls work on. Pages are
 * compared by object name, from the bottom of the stack to its top. A page taken off the stack is
 * deleted later, so the tests hold it in a QPointer and flush the deferred deletions before they
 * expect it gone.
 */
#include "socle/widgets/bouton_menu.h"
#include "tests/support/attendre_que.h"
#include "socle/widgets/echafaud.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// The frame of the side menu, as the navigation sees it.
class EchafaudEssai : public QWidget, public Echafaud
{
public:
    void ouvrirTiroir() override { ouvert = true; }
    void fermerTiroir() override { ouvert = false; }

    bool ouvert = false;
};

// Gives the label's text as its object name too, since routes reads the names. The page has no
// parent yet: the navigation that receives it must adopt it or delete it.
QWidget *page(const QString &nom)
{
    auto *p = new QLabel(nom);
    p->setObjectName(nom);
    return p;
}

class Navigation : public testing::Test
{
protected:
    Navigation()
    {
        fenetre.resize(1280, 720);
        auto *disposition = new QVBoxLayout(&fenetre);
        disposition->addWidget(navigateur);
        NavigationGlobale::navigateur = navigateur;
        navigateur->definirPremiere(page(QStringLiteral("accueil")));
        fenetre.show();
    }

    // This body runs before the members are destroyed, so the global is already cleared when
    // fenetre deletes the navigator. The frame is cleared as well because a test may have pointed
    // it at a local object.
    ~Navigation() override
    {
        NavigationGlobale::navigateur = nullptr;
        NavigationGlobale::echafaud = nullptr;
    }

    // Index 0 is the first route: with "ventes" and then "vente" opened above the home page, the
    // list is accueil, ventes, vente.
    QStringList routes() const
    {
        QStringList noms;
        for (int i = 0; i < navigateur->count(); ++i)
            noms << navigateur->widget(i)->objectName();
        return noms;
    }

    // deleteLater normally waits for the event loop. A null receiver delivers the pending
    // deletions of all objects at once.
    static void supprimerLesRetirees() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget fenetre;
    // The layout makes it a child of fenetre, which then deletes it.
    Navigateur *navigateur = new Navigateur;
};

TEST_F(Navigation, AllerDepuisUnePageOuverteLaisseLAccueilEtLaNouvellePage)
{
    NavigationGlobale::aller(page(QStringLiteral("ventes")));
    const QPointer<QWidget> ventes = navigateur->sommet();
    NavigationGlobale::aller(page(QStringLiteral("stocks")));

    // aller replaces what lies above the first route instead of piling up: accueil, ventes becomes
    // accueil, stocks.
    EXPECT_THAT(routes(), ElementsAre("accueil", "stocks"));
    EXPECT_EQ(navigateur->currentWidget()->objectName(), QStringLiteral("stocks"));
    // The page no longer counts as shown as soon as it leaves the stack, before it is really
    // deleted.
    EXPECT_FALSE(estAffichee(ventes));
    supprimerLesRetirees();
    EXPECT_TRUE(ventes.isNull());

    navigateur->retour();
    EXPECT_THAT(routes(), ElementsAre("accueil"));
    EXPECT_EQ(navigateur->currentWidget()->objectName(), QStringLiteral("accueil"));
}

TEST_F(Navigation, AccueilFermeToutAuDessusDuPremierEtNeFaitRienSansPageOuverte)
{
    NavigationGlobale::accueil();
    EXPECT_THAT(routes(), ElementsAre("accueil"));

    NavigationGlobale::aller(page(QStringLiteral("ventes")));
    NavigationGlobale::empiler(page(QStringLiteral("vente")));
    EXPECT_THAT(routes(), ElementsAre("accueil", "ventes", "vente"));
    NavigationGlobale::accueil();
    EXPECT_THAT(routes(), ElementsAre("accueil"));
    EXPECT_EQ(navigateur->currentWidget()->objectName(), QStringLiteral("accueil"));
}

TEST_F(Navigation, LaPremiereRouteChangeSousLesPagesOuvertes)
{
    const QPointer<QWidget> ancienne = navigateur->premiere();
    NavigationGlobale::empiler(page(QStringLiteral("serveur")));
    // Only the bottom of the stack is replaced; the page open above it stays the current one.
    navigateur->definirPremiere(page(QStringLiteral("connexion")));

    EXPECT_THAT(routes(), ElementsAre("connexion", "serveur"));
    EXPECT_EQ(navigateur->currentWidget()->objectName(), QStringLiteral("serveur"));
    EXPECT_FALSE(estAffichee(ancienne));
    // The first route never goes back.
    navigateur->retour();
    // The first call removed "serveur"; this one finds a single route and must leave it in place.
    navigateur->retour();
    EXPECT_THAT(routes(), ElementsAre("connexion"));
}

TEST_F(Navigation, LeTiroirSOuvreSeulementAvecLeCadreEtAllerLeFerme)
{
    // No frame is set yet, so there is no drawer to open or close, and neither call may depend on
    // one.
    NavigationGlobale::ouvrir();
    NavigationGlobale::aller(page(QStringLiteral("ventes")));
    EXPECT_THAT(routes(), ElementsAre("accueil", "ventes"));

    EchafaudEssai cadre;
    NavigationGlobale::echafaud = &cadre;
    NavigationGlobale::ouvrir();
    EXPECT_TRUE(cadre.ouvert);
    NavigationGlobale::aller(page(QStringLiteral("stocks")));
    EXPECT_FALSE(cadre.ouvert);
    NavigationGlobale::ouvrir();
    NavigationGlobale::accueil();
    EXPECT_FALSE(cadre.ouvert);
}

TEST_F(Navigation, SansNavigateurLaPageDemandeeEstAbandonnee)
{
    // With no navigator nobody adopts the page, so aller itself has to get rid of it. routes still
    // reads the fixture's own navigator, which must be unchanged.
    NavigationGlobale::navigateur = nullptr;
    const QPointer<QWidget> perdue = page(QStringLiteral("ventes"));
    NavigationGlobale::aller(perdue);
    NavigationGlobale::accueil();
    supprimerLesRetirees();
    EXPECT_TRUE(perdue.isNull());
    EXPECT_THAT(routes(), ElementsAre("accueil"));
}

TEST_F(Navigation, UnePageResteAfficheeTantQuElleEstSurSaPile)
{
    auto *ouverte = new QWidget;
    auto *dedans = new QLabel(ouverte);
    NavigationGlobale::empiler(ouverte);
    const QPointer<QWidget> controle = dedans;
    // The question is asked of a widget inside the page: the answer follows the page that holds
    // it. A widget outside any stack, such as seule, counts as shown even though show() was never
    // called on it.
    EXPECT_TRUE(estAffichee(controle));
    QWidget seule;
    EXPECT_TRUE(estAffichee(&seule));

    navigateur->retour();
    EXPECT_FALSE(estAffichee(controle));
    supprimerLesRetirees();
    // The control is deleted by now, so the QPointer passes null, which must also answer no.
    EXPECT_FALSE(estAffichee(controle));
}

TEST_F(Navigation, LaFlecheDeRetourSeulementAuDessusDeLaPremiereRoute)
{
    auto *premiere = new PageTitree(QStringLiteral("Bienvenue"));
    navigateur->definirPremiere(premiere);
    EXPECT_FALSE(premiere->boutonRetour()->isVisible());

    auto *serveur = new PageTitree(QStringLiteral("Serveur"));
    NavigationGlobale::empiler(serveur);
    ASSERT_TRUE(serveur->boutonRetour()->isVisible());
    // The click must act as retour: the depth goes from 2 to 1.
    QTest::mouseClick(serveur->boutonRetour(), Qt::LeftButton);
    EXPECT_EQ(navigateur->profondeur(), 1);
    EXPECT_EQ(navigateur->currentWidget(), premiere);
}

TEST(MenuPermanent, MilleLogiquesGardentLeMenuEtNeufCentQuatreVingtDixNeufLeTiroir)
{
    struct Cas
    {
        int largeur;
        bool permanent;
    };
    // The limit itself belongs to the permanent menu: 999 still gives the drawer, 1000 does not.
    // When the menu is permanent the button is hidden and its widget takes no room in the layout.
    for (const auto &c : {Cas{999, false}, Cas{1000, true}, Cas{1280, true}, Cas{640, false}}) {
        SCOPED_TRACE(c.largeur);
        QWidget fenetre;
        auto *disposition = new QHBoxLayout(&fenetre);
        auto *menu = new BoutonMenu;
        disposition->addWidget(menu);
        disposition->addStretch();
        fenetre.resize(c.largeur, 600);
        fenetre.show();

        EXPECT_EQ(NavigationGlobale::menuPermanent(menu), c.permanent);
        EXPECT_EQ(menu->bouton()->isVisible(), !c.permanent);
        EXPECT_EQ(menu->size().isEmpty(), c.permanent);
        EXPECT_EQ(menu->bouton()->toolTip(), QStringLiteral("Menu"));
    }
    EXPECT_FALSE(NavigationGlobale::menuPermanent(nullptr));
}

TEST(MenuPermanent, LeBoutonSuitLaLargeurDeLaFenetreEtOuvreLeTiroir)
{
    EchafaudEssai cadre;
    NavigationGlobale::echafaud = &cadre;
    QWidget fenetre;
    auto *menu = new BoutonMenu(&fenetre);
    fenetre.resize(1200, 600);
    fenetre.show();
    EXPECT_FALSE(menu->bouton()->isVisible());

    fenetre.resize(800, 600);
    // The button follows the resize through events, so its appearance is waited for.
    ASSERT_TRUE(attendreQue([&] { return menu->bouton()->isVisible(); }, "le bouton du menu affiché"));
    ASSERT_TRUE(menu->bouton()->isVisible());
    QTest::mouseClick(menu->bouton(), Qt::LeftButton);
    EXPECT_TRUE(cadre.ouvert);
    // This test has no fixture to clear the global, and cadre is about to go out of scope.
    NavigationGlobale::echafaud = nullptr;
}

} // namespace
