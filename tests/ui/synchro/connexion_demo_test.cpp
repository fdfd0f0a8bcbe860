// A person signs in against the trial server with the real synchronisation:
// the first load fills the company, the home page shows, and the first run
// leaves the banner up to date.

#include "tests/support/attendre.h"
#include "tests/support/appareil_memoire.h"
#include "tests/support/banc_session.h"
#include "app/orvantis_mobile_app.h"
#include "app/premieres_pages.h"
#include "tests/serveur/serveur_demo.h"
#include "ui/session/connexion_page.h"
#include "sync/synchronisation_serveur.h"

#include "data/app_database.h"
#include "resto/commandes_clients.h"
#include "src/widgets/champ_texte.h"
#include "src/widgets/orvantis_password_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

TEST(ConnexionDemo, seConnecterAuServeurDEssaiPasseParLePremierChargementJusquALAccueil)
{
    ServeurDemo serveur(QStringLiteral("0.1.0"));
    QTemporaryDir dossier;
    AppareilMemoire appareil;
    SynchronisationServeur synchronisation(std::make_unique<Connectivite>());
    auto preferences = std::make_shared<QSettings>(dossier.filePath(QStringLiteral("preferences.ini")),
                                                   QSettings::IniFormat);
    SessionController controleur({
        .config = ApiConfig(ServerConfigService(std::move(preferences)), serveur.adresse(), true),
        .secrets = appareil.secrets,
        .synchronisation = synchronisation,
        .appareilNom = QStringLiteral("Windows CAISSE-1"),
        .versionApp = QStringLiteral("0.1.0"),
        .dossierBases = dossier.path(),
    });
    QWidget fenetre;
    fenetre.resize(1280, 720);
    auto *racine = new OrvantisMobileApp(controleur, &premierePage);
    (new QVBoxLayout(&fenetre))->addWidget(racine);
    fenetre.show();
    attendre(controleur.initialiser());
    ASSERT_EQ(controleur.etat(), EtatApp::bienvenue);

    auto *connexion = fenetre.findChild<ConnexionPage *>(QStringLiteral("connexion"));
    ASSERT_NE(connexion, nullptr);
    QTest::keyClicks(connexion->findChild<ChampTexte *>(QStringLiteral("identifiant"))->champ(),
                     QStringLiteral("demo"));
    QTest::keyClicks(connexion->findChild<OrvantisPasswordField *>(QStringLiteral("motDePasse"))->champ(),
                     serveur.motDePasse());
    QTest::mouseClick(connexion->findChild<QPushButton *>(QStringLiteral("seConnecter")), Qt::LeftButton);

    ASSERT_TRUE(BancSession::attendreQue([&] { return controleur.etat() == EtatApp::pret; },
                                         std::chrono::seconds(20)));
    ASSERT_TRUE(BancSession::attendreQue([&] { return fenetre.findChild<QWidget *>(QStringLiteral("accueil")); }));
    const auto *bandeau = fenetre.findChild<QPushButton *>(QStringLiteral("zoneBandeau"));
    ASSERT_NE(bandeau, nullptr);
    EXPECT_TRUE(BancSession::attendreQue([&] { return bandeau->text() == QStringLiteral("En ligne - à jour"); },
                                         std::chrono::seconds(20)))
        << bandeau->text().toStdString();

    AppDatabase &base = *controleur.db();
    EXPECT_EQ(base.lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
    // The shop's 32 articles, the dining room's 3 dishes and 3 ingredients.
    EXPECT_EQ(base.selectionner(base.produitsLocaux()).size(), 38u);
    EXPECT_EQ(base.lireEtat(QStringLiteral("historique.stock_magasins")), QStringLiteral("ok"));
    // The demo's customer orders come with the history, for the admin to decide.
    CommandesClients &commandesClients = *controleur.commandesClients();
    EXPECT_TRUE(commandesClients.disponible());
    EXPECT_EQ(commandesClients.lister().size(), 2u);
    EXPECT_TRUE(commandesClients.peutTraiter());
    attendre(controleur.deconnecter());
}

} // namespace
