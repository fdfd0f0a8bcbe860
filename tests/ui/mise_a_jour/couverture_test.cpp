/*
 * Checks the page that covers the whole application once the server refuses the running version,
 * and what its update button leads to. The fixture builds the application root over a ready
 * session with a test installer, couvrir() brings the cover up from two prepared server answers,
 * and mettreAJour() clicks its button. From there the tests follow three outcomes: an offered
 * version starts the installation, an address from the server goes to the browser or is refused,
 * and with neither the cover just stays. The address tests put their own xdg-open first in PATH to
 * see what would be opened.
 */
#include "tests/support/attendre.h"
#include "ui/avance/mise_a_jour_app_page.h"
#include "tests/support/banc_session.h"
#include "tests/ui/mise_a_jour/installeur_essai.h"
#include "socle/base/langue.h"
#include "app/mise_a_jour_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "app/orvantis_mobile_app.h"
#include "tests/ui/mise_a_jour/scene_mise_a_jour.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

// The root over a ready session, covered by the mandatory-update page once
// the server refused the running version.
class Couverture : public testing::Test
{
protected:
    Couverture()
    {
        auto essai = std::make_unique<InstalleurEssai>();
        // The raw pointer is taken before ownership moves to the bench, so that tests can still
        // read and steer the installer.
        installeur = essai.get();
        // Progress is set to go from 0 to 50. The first test looks while the installer is waiting
        // and finds a download text without a figure.
        installeur->evenements = {{PhaseMiseAJour::telechargement, 0}, {PhaseMiseAJour::telechargement, 50}};
        installeur->retenirAvant = 1;
        banc.creer({.installeur = std::move(essai)});
        banc.pret();
        fenetre.resize(1280, 720);
        racine = std::make_unique<OrvantisMobileApp>(banc.controleur(), [](EtatApp, SessionController &) {
            return new QLabel(QStringLiteral("pret"));
        });
        (new QVBoxLayout(&fenetre))->addWidget(racine.get());
        fenetre.show();
    }

    ~Couverture() override
    {
        // The root goes first, so restoring the language does not rebuild a cover that is about to
        // vanish.
        racine.reset();
        // The language is shared by the whole process. Without this, the test that switches to
        // English would change the French texts expected by the tests after it.
        attendre(Langue::instance().definir(QStringLiteral("fr"), banc.appareil.secrets));
    }

    void couvrir(const Json &refus, const Json &version)
    {
        // Both answers must be in place before verifierVersion() runs: 426 on the ping carries the
        // refusal, and the version route says whether an update is offered.
        banc.repondre("GET", QStringLiteral("/ping"), ReponseEssai::json(426, refus));
        banc.repondre("GET", QStringLiteral("/mobile/version"), ReponseEssai::json(200, version));
        attendre(banc.controleur().verifierVersion());
        ASSERT_NE(racine->couverture(), nullptr);
        ASSERT_TRUE(racine->couverture()->isVisible());
    }

    void mettreAJour()
    {
        // Counted before the click, so a test can wait for a request caused by the button and not
        // mistake an earlier one for it.
        verificationsAvant = banc.requetesVers(QStringLiteral("/mobile/version")).size();
        QTest::mouseClick(racine->couverture()->findChild<QPushButton *>(QStringLiteral("mettreAJour")),
                          Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the bench, declared first, outlives the window
    // and the root that use its controller.
    BancSession banc;
    InstalleurEssai *installeur;
    QWidget fenetre;
    std::unique_ptr<OrvantisMobileApp> racine;
    size_t verificationsAvant = 0;
};

TEST_F(Couverture, SonBoutonMontreLaPageDeMiseAJourAuDessusEtLInstallationDemarre)
{
    couvrir({{"message", "Version trop ancienne"}}, offre());
    mettreAJour();
    ASSERT_TRUE(BancSession::attendreQue([&] { return installeur->enAttente(); }));

    // The cast gives null if another page is on top, so it checks the kind of page as well as
    // fetching it.
    auto *page = dynamic_cast<MiseAJourAppPage *>(NavigationGlobale::navigateur->sommet());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    // Cover and application are both hidden under the update page, and going back must show the
    // cover again, not the application.
    EXPECT_FALSE(racine->couverture()->isVisible());
    EXPECT_FALSE(racine->navigateur()->isVisible());
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("telechargement"))->text(), QStringLiteral("Téléchargement… "));
    EXPECT_EQ(installeur->demandes.size(), 1U);

    // Back on the cover, which stays for good.
    auto *retour = page->findChild<QToolButton *>(QStringLiteral("retour"));
    ASSERT_TRUE(retour->isVisible());
    QTest::mouseClick(retour, Qt::LeftButton);
    EXPECT_TRUE(racine->couverture()->isVisible());
    EXPECT_FALSE(racine->navigateur()->isVisible());
    // Released only after the page has been left: the installation then counts as abandoned.
    installeur->relacher();
    EXPECT_EQ(installeur->abandonnees, 1);
}

TEST_F(Couverture, UnChangementDeLangueRefaitLaCouvertureSousLaPageDeMiseAJour)
{
    couvrir({{"message", "Version trop ancienne"}}, offre());
    mettreAJour();
    ASSERT_TRUE(BancSession::attendreQue([&] { return installeur->enAttente(); }));
    // Guarded pointers, because the language change may destroy widgets: the update page has to
    // survive it, while the old cover must no longer be displayed.
    const QPointer<QWidget> page = NavigationGlobale::navigateur->sommet();
    const QPointer<QWidget> avant = racine->couverture();

    attendre(Langue::instance().definir(QStringLiteral("en"), banc.appareil.secrets));

    EXPECT_FALSE(estAffichee(avant));
    ASSERT_NE(racine->couverture(), nullptr);
    // The new cover takes the bottom place of the stack and the update page stays on top, so the
    // user sees no jump and still goes back to a cover.
    EXPECT_EQ(NavigationGlobale::navigateur->premiere(), racine->couverture());
    EXPECT_EQ(NavigationGlobale::navigateur->sommet(), page.data());
    EXPECT_TRUE(page->isVisible());
}

TEST_F(Couverture, SansVersionOfferteNiAdresseLaCouvertureReste)
{
    couvrir({{"message", "Version trop ancienne"}}, aucuneOffre());
    // Confirms the starting point: the refusal carried no address, so the button has nothing to
    // open.
    ASSERT_EQ(banc.controleur().urlMiseAJour(), std::nullopt);
    mettreAJour();
    // The click causes a new version request. Waiting for it, then letting the work finish, gives
    // a wrong page or installation time to appear before the checks that nothing happened.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return banc.requetesVers(QStringLiteral("/mobile/version")).size() > verificationsAvant; }));
    ApiV1::laisserFinir(std::chrono::seconds(10));

    EXPECT_TRUE(racine->couverture()->isVisible());
    // A depth of 1 means that the cover is alone on the stack and no update page was pushed.
    EXPECT_EQ(NavigationGlobale::navigateur->profondeur(), 1);
    EXPECT_TRUE(installeur->demandes.empty());
}

#ifndef Q_OS_WIN
// Without a version offered, the button opens the server's address: plain
// http, a local file or another scheme must never reach the browser.
struct AdresseServeur
{
    const char *nom;
    const char *adresse;
    bool ouverte;
};

// GoogleTest finds this overload by its name and prints the address in failure messages instead of
// the bytes of the struct.
void PrintTo(const AdresseServeur &adresse, std::ostream *flux)
{
    *flux << adresse.adresse;
}

class CouvertureAdresse : public Couverture, public testing::WithParamInterface<AdresseServeur>
{
protected:
    CouvertureAdresse()
    {
        QFile script(dossier.filePath(QStringLiteral("xdg-open")));
        script.open(QIODevice::WriteOnly);
        // The text goes to a .tmp file that is then renamed, so the test, which waits for the file
        // to exist, cannot read it half written. arg() replaces all three %1 marks with the same
        // path, and printf's %s is left alone.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                         .arg(ouverte)
                         .toUtf8());
        // Closed before use, so the script is fully written by the time it can be run.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The folder is put in front of the former PATH: this xdg-open is found first, while tools
        // such as mv are still reachable.
        qputenv("PATH", dossier.path().toUtf8() + ':' + cheminAvant);
    }

    // The environment belongs to the process, so PATH is put back for the tests that follow.
    ~CouvertureAdresse() override { qputenv("PATH", cheminAvant); }

    QTemporaryDir dossier;
    // Initialised from dossier, which must therefore stay declared above it.
    const QString ouverte = dossier.filePath(QStringLiteral("ouverte"));
    // Read during member initialisation, before the constructor's body changes PATH.
    const QByteArray cheminAvant = qgetenv("PATH");
};

TEST_P(CouvertureAdresse, SeuleUneAdresseHttpsSOuvreDansLeNavigateur)
{
    const AdresseServeur &c = GetParam();
    couvrir({{"message", "Version trop ancienne"}, {"url_mise_a_jour", c.adresse}}, aucuneOffre());
    mettreAJour();

    const auto snack = [&] { return fenetre.findChild<QLabel *>(QStringLiteral("snack")); };
    // Waits for either outcome, so an address handled the wrong way fails on the checks below
    // instead of running into the time limit.
    ASSERT_TRUE(BancSession::attendreQue([&] { return QFile::exists(ouverte) || snack(); }));
    if (c.ouverte) {
        QFile fichier(ouverte);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        // The address must arrive whole, including the "?v=2" of the https case.
        EXPECT_EQ(QString::fromUtf8(fichier.readAll()), QString::fromLatin1(c.adresse));
        EXPECT_EQ(snack(), nullptr);
    } else {
        ASSERT_NE(snack(), nullptr);
        EXPECT_EQ(snack()->text(),
                  QStringLiteral("Adresse de mise à jour refusée : seule une adresse https peut être ouverte."));
        // The message alone is not enough: the opener must not have been called either.
        EXPECT_FALSE(QFile::exists(ouverte));
    }
    EXPECT_TRUE(racine->couverture()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Adresses, CouvertureAdresse,
                         testing::Values(AdresseServeur{"https", "https://orvantis.app/maj?v=2", true},
                                         AdresseServeur{"http", "http://orvantis.app/maj", false},
                                         AdresseServeur{"http local", "http://127.0.0.1:8080/maj", false},
                                         AdresseServeur{"ftp", "ftp://orvantis.app/maj.zip", false},
                                         AdresseServeur{"fichier local", "file:///C:/Windows/System32/calc.exe", false},
                                         AdresseServeur{"javascript", "javascript:alert(1)", false}),
                         [](const testing::TestParamInfo<AdresseServeur> &info) {
                             QString nom = QString::fromLatin1(info.param.nom);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "http local" becomes "http_local".
                             return nom.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
                         });
#endif

} // namespace
