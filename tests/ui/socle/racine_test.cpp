/*
 * Runs the application's root widget on a real session controller and checks which first page it
 * shows as the state changes, and what a language change or a required update does to the open
 * pages. montrer builds the root with a page factory: labelled pages named after their state, or
 * the application's own. The tests then act on the controller and read the result through premiere
 * and the navigator. The language is a singleton that outlives each test, so the teardown sets it
 * to French.
 */
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/base/langue.h"
#include "app/mise_a_jour_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "app/orvantis_mobile_app.h"
#include "app/premieres_pages.h"
#include "ui/session/bienvenue_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

// These names become the object names of the labelled pages, which the tests compare. The switch
// has no default, so a compiler can warn about a state left out; the last return serves values
// outside the enum.
const char *nomEtat(EtatApp etat)
{
    switch (etat) {
    case EtatApp::initialisation: return "initialisation";
    case EtatApp::bienvenue: return "bienvenue";
    case EtatApp::chargement: return "chargement";
    case EtatApp::pret: return "pret";
    case EtatApp::erreurBase: return "erreurBase";
    }
    return "";
}

// A page that counts the language changes it hears of.
class PageOuverte : public QLabel
{
public:
    PageOuverte() : QLabel(QStringLiteral("ouverte")) { setObjectName(QStringLiteral("ouverte")); }
    int changementsDeLangue = 0;

protected:
    void changeEvent(QEvent *evenement) override
    {
        // Only counts; the event still goes on to QLabel, which does its own work with it.
        if (evenement->type() == QEvent::LanguageChange)
            ++changementsDeLangue;
        QLabel::changeEvent(evenement);
    }
};

// The root on the real controller; the pages of the states are the
// application's own, or labelled widgets holding a field.
class Racine : public testing::Test
{
protected:
    // The field lets a test type something and later tell a page that was kept from one that was
    // rebuilt. The signature fits FabriquePages, so this is the default factory of montrer.
    static QWidget *pageEtiquetee(EtatApp etat, SessionController &)
    {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(nomEtat(etat)));
        new QLineEdit(page);
        return page;
    }

    ~Racine() override
    {
        // The root goes first, so that it no longer reacts to the language change below. Deleting
        // it also takes it out of fenetre, its parent through the layout, so it is not deleted
        // twice.
        racine.reset();
        attendre(Langue::instance().definir(QStringLiteral("fr"), banc.appareil.secrets));
    }

    OrvantisMobileApp &montrer(OrvantisMobileApp::FabriquePages pages = pageEtiquetee)
    {
        fenetre.resize(1280, 720);
        racine = std::make_unique<OrvantisMobileApp>(banc.controleur(), std::move(pages));
        auto *disposition = new QVBoxLayout(&fenetre);
        disposition->addWidget(racine.get());
        fenetre.show();
        return *racine;
    }

    QString premiere() const { return racine->navigateur()->premiere()->objectName(); }

    BancSession banc;
    QWidget fenetre;
    std::unique_ptr<OrvantisMobileApp> racine;
};

TEST_F(Racine, SansJetonLIndicateurPuisLaPageDeBienvenue)
{
    montrer();
    EXPECT_EQ(premiere(), QStringLiteral("initialisation"));
    // The labelled factory only adds a field, so an indicator found here comes from the root
    // itself.
    auto *indicateur = racine->navigateur()->premiere()->findChild<IndicateurProgression *>();
    ASSERT_NE(indicateur, nullptr);
    EXPECT_TRUE(indicateur->isVisible());
    EXPECT_TRUE(indicateur->tourne());

    // With no token stored, the start ends on the welcome state.
    attendre(banc.controleur().initialiser());
    EXPECT_EQ(premiere(), QStringLiteral("bienvenue"));
    EXPECT_TRUE(racine->navigateur()->premiere()->isVisible());
    EXPECT_EQ(NavigationGlobale::navigateur, racine->navigateur());
}

TEST_F(Racine, SansJetonLaVraiePageDeBienvenueSuitLIndicateur)
{
    montrer(&premierePage);
    EXPECT_TRUE(racine->navigateur()->premiere()->findChild<IndicateurProgression *>()->isVisible());
    attendre(banc.controleur().initialiser());
    EXPECT_NE(dynamic_cast<BienvenuePage *>(racine->navigateur()->premiere()), nullptr);
    EXPECT_TRUE(racine->navigateur()->premiere()->isVisible());
}

TEST_F(Racine, UnePageResteTantQueSonEtatResteEtGardeCeQuiEstTape)
{
    montrer();
    attendre(banc.controleur().initialiser());
    // Kept to compare identity: a rebuilt page could bear the same name, but not be the same
    // object with the same typed text.
    const QPointer<QWidget> bienvenue = racine->navigateur()->premiere();
    bienvenue->findChild<QLineEdit *>()->setText(QStringLiteral("awa@boutique.ci"));
    NavigationGlobale::empiler(new PageOuverte);

    // A notification that leaves the state as it is.
    const int avant = banc.notifications;
    ASSERT_EQ(banc.controleur().configurerServeur(banc.serveur.adresse()), std::nullopt);
    // Without a notification the checks below would prove nothing.
    ASSERT_GT(banc.notifications, avant);

    EXPECT_EQ(racine->navigateur()->premiere(), bienvenue.data());
    EXPECT_EQ(bienvenue->findChild<QLineEdit *>()->text(), QStringLiteral("awa@boutique.ci"));
    EXPECT_EQ(racine->navigateur()->profondeur(), 2);
}

TEST_F(Racine, UnChangementDeLangueRefaitLaPremierePageEtPrevientLesPagesOuvertes)
{
    montrer();
    attendre(banc.controleur().initialiser());
    const QPointer<QWidget> avant = racine->navigateur()->premiere();
    auto *ouverte = new PageOuverte;
    NavigationGlobale::empiler(ouverte);

    attendre(Langue::instance().definir(QStringLiteral("en"), banc.appareil.secrets));

    // The old first page has left the stack and another of the same name took its place, while the
    // open page stays on top and is only told of the change.
    EXPECT_FALSE(estAffichee(avant));
    EXPECT_EQ(premiere(), QStringLiteral("bienvenue"));
    EXPECT_EQ(racine->navigateur()->sommet(), ouverte);
    // Qt may send this event more than once for a single change of language, so the exact count is
    // left open.
    EXPECT_GE(ouverte->changementsDeLangue, 1);
    EXPECT_EQ(racine->locale().name(), QStringLiteral("en_US"));
}

TEST_F(Racine, UneReponse426CouvreToutesLesPagesPourDeBon)
{
    // Comes before montrer, so the root opens directly on the "pret" state.
    banc.pret();
    montrer();
    EXPECT_EQ(premiere(), QStringLiteral("pret"));
    auto *ouverte = new PageOuverte;
    NavigationGlobale::empiler(ouverte);
    ASSERT_TRUE(ouverte->isVisible());

    // Status 426 on the version check is what brings up the cover; the address in its body must
    // come back from urlMiseAJour.
    banc.repondre("GET", QStringLiteral("/ping"),
                  ReponseEssai::json(426, {{"message", "Version trop ancienne"},
                                           {"url_mise_a_jour", "https://orvantis.app/telecharger"}}));
    attendre(banc.controleur().verifierVersion());

    ASSERT_NE(racine->couverture(), nullptr);
    EXPECT_TRUE(racine->couverture()->isVisible());
    // The whole navigator is hidden, so isVisible is false for the first page and for the one
    // opened above it.
    EXPECT_FALSE(racine->navigateur()->isVisible());
    EXPECT_FALSE(racine->navigateur()->premiere()->isVisible());
    EXPECT_FALSE(ouverte->isVisible());
    EXPECT_EQ(racine->couverture()->findChild<QLabel *>(QStringLiteral("titreMiseAJour"))->text(),
              QStringLiteral("Mise à jour obligatoire"));
    EXPECT_EQ(banc.controleur().urlMiseAJour(), QStringLiteral("https://orvantis.app/telecharger"));

    // Signing out changes the first page below, never the cover.
    attendre(banc.controleur().deconnecter());
    // The state still drives the stack under the cover: the first page is replaced, yet stays out
    // of sight.
    EXPECT_EQ(premiere(), QStringLiteral("bienvenue"));
    EXPECT_TRUE(racine->couverture()->isVisible());
    EXPECT_FALSE(racine->navigateur()->premiere()->isVisible());
}

} // namespace
