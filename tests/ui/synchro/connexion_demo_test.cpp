// A person signs in against the trial server with the real synchronisation,
// with the identifier and password its sign-in page shows: the first load
// fills the company, the home page shows, the first run leaves the banner up
// to date, and every page of the side menu finds its data.

#include "session/services_societe.h"
#include "tests/support/attendre.h"
#include "tests/support/appareil_memoire.h"
#include "tests/support/banc_session.h"
#include "app/orvantis_mobile_app.h"
#include "app/premieres_pages.h"
#include "tests/serveur/donnees_demo.h"
#include "tests/serveur/historique_demo.h"
#include "tests/serveur/serveur_demo.h"
#include "ui/navigation/ligne_menu.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/session/connexion_page.h"
#include "sync/synchronisation_serveur.h"

#include "data/app_database.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "resto/commandes_clients.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/orvantis_password_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

// A workstation of its own in front of the trial server, with the real
// synchronisation, showing the whole application in a 1280 x 720 window.
struct PosteEssai
{
    PosteEssai()
        : controleur({
              .config = ApiConfig(ServerConfigService(std::make_shared<QSettings>(
                                      dossier.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat)),
                                  serveur.adresse(), true,
                                  ConnexionEssai{QString::fromLatin1(donnees_demo::identifiant),
                                                 QString::fromLatin1(donnees_demo::motDePasse)}),
              .secrets = appareil.secrets,
              .synchronisation = synchronisation,
              .appareilNom = QStringLiteral("Windows CAISSE-1"),
              .versionApp = QStringLiteral("0.1.0"),
              .dossierBases = dossier.path(),
          })
    {
        fenetre.resize(1280, 720);
        (new QVBoxLayout(&fenetre))->addWidget(new OrvantisMobileApp(controleur, &premierePage));
        fenetre.show();
    }

    // Signs in on the sign-in page with the identifier and password it shows,
    // and waits for the home page.
    void seConnecter()
    {
        attendre(controleur.initialiser());
        ASSERT_EQ(controleur.etat(), EtatApp::bienvenue);
        auto *connexion = fenetre.findChild<ConnexionPage *>(QStringLiteral("connexion"));
        ASSERT_NE(connexion, nullptr);
        const auto *essai = connexion->findChild<QLabel *>(QStringLiteral("connexionEssai"));
        ASSERT_NE(essai, nullptr);
        const QRegularExpression forme(
            QRegularExpression::anchoredPattern(QStringLiteral("Société d'essai : identifiant (\\S+), mot de passe (\\S+)")));
        const QRegularExpressionMatch lu = forme.match(essai->text());
        ASSERT_TRUE(lu.hasMatch()) << essai->text().toStdString();
        QTest::keyClicks(connexion->findChild<ChampTexte *>(QStringLiteral("identifiant"))->champ(), lu.captured(1));
        QTest::keyClicks(connexion->findChild<OrvantisPasswordField *>(QStringLiteral("motDePasse"))->champ(),
                         lu.captured(2));
        QTest::mouseClick(connexion->findChild<QPushButton *>(QStringLiteral("seConnecter")), Qt::LeftButton);

        ASSERT_TRUE(BancSession::attendreQue([&] { return controleur.etat() == EtatApp::pret; },
                                             std::chrono::seconds(20)));
        ASSERT_TRUE(BancSession::attendreQue([&] { return fenetre.findChild<QWidget *>(QStringLiteral("accueil")); }));
        const auto *bandeau = fenetre.findChild<QPushButton *>(QStringLiteral("zoneBandeau"));
        ASSERT_NE(bandeau, nullptr);
        ASSERT_TRUE(BancSession::attendreQue([&] { return bandeau->text() == QStringLiteral("En ligne - à jour"); },
                                             std::chrono::seconds(20)))
            << bandeau->text().toStdString();
    }

    // The texts of the labels shown in the window.
    QStringList textesAffiches() const
    {
        QStringList textes;
        for (const QLabel *label : fenetre.findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty())
                textes << label->text();
        return textes;
    }

    bool enChargement() const
    {
        const QList<QWidget *> attentes = fenetre.findChildren<QWidget *>(QStringLiteral("chargement"));
        return std::any_of(attentes.begin(), attentes.end(), [](const QWidget *w) { return w->isVisible(); });
    }

    ServeurDemo serveur{QStringLiteral("0.1.0")};
    QTemporaryDir dossier;
    AppareilMemoire appareil;
    SynchronisationServeur synchronisation{std::make_unique<Connectivite>()};
    SessionController controleur;
    QWidget fenetre;
};

TEST(ConnexionDemo, seConnecterAuServeurDEssaiPasseParLePremierChargementJusquALAccueil)
{
    PosteEssai poste;
    ASSERT_NO_FATAL_FAILURE(poste.seConnecter());
    SessionController &controleur = poste.controleur;

    AppDatabase &base = *controleur.db();
    EXPECT_EQ(base.lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
    // The shop's 32 articles, the dining room's 3 dishes and 3 ingredients.
    EXPECT_EQ(base.selectionner(base.produitsLocaux()).size(), 38u);
    EXPECT_EQ(base.lireEtat(QStringLiteral("historique.stock_magasins")), QStringLiteral("ok"));
    // Its two suppliers are active here, so that a delivery note can name one.
    const auto &fournisseurs = base.fournisseursLocaux();
    EXPECT_EQ(base.selectionner(fournisseurs, {.condition = fournisseurs.statut().egal(FournisseursModifications::actif)})
                  .size(),
              2u);
    // The demo's customer orders come with the history, for the admin to decide.
    CommandesClients &commandesClients = controleur.services()->commandesClients;
    EXPECT_TRUE(commandesClients.disponible());
    EXPECT_EQ(commandesClients.lister().size(), 2u);
    EXPECT_TRUE(commandesClients.peutTraiter());
    // The month of sales and sessions behind the sales days and the cash journal.
    for (const char *table : donnees_demo::tablesVentes)
        EXPECT_EQ(base.lireEtat(QStringLiteral("historique.") + QLatin1StringView(table)), QStringLiteral("ok")) << table;
    EXPECT_GE(base.selectionner(base.sessionsSocieteLocales()).size(), std::size_t(historique_demo::jours));
    attendre(controleur.deconnecter());
}

// The administrator of the trial company opens every entry of the side menu:
// each finds its data on the device, or on the trial server for the pages
// that read it there only.
TEST(ConnexionDemo, chaqueEntreeDuMenuDeLAdministrateurTrouveSesDonnees)
{
    PosteEssai poste;
    ASSERT_NO_FATAL_FAILURE(poste.seConnecter());
    const QStringList manquantes = {
        QStringLiteral("pas (encore) sur cet appareil"),
        QStringLiteral("pas encore chargées"),
        QStringLiteral("aucun chiffre en mémoire"),
        QStringLiteral("n'ont pas pu être lues"),
    };
    const auto rubriques = [&poste] { return poste.fenetre.findChildren<LigneMenu *>(QStringLiteral("rubrique")); };
    for (LigneMenu *entete : poste.fenetre.findChildren<LigneMenu *>(QStringLiteral("enteteGroupe")))
        entete->setChecked(true);
    const qsizetype nombre = rubriques().size();
    // Every group's entries, the administrator holding every right of the demo.
    EXPECT_GE(nombre, 40);
    for (qsizetype rang = 0; rang < nombre; ++rang) {
        LigneMenu *rubrique = rubriques().value(rang);
        ASSERT_NE(rubrique, nullptr) << rang;
        const QString titre = rubrique->text();
        SCOPED_TRACE(titre.toStdString());
        QTest::mouseClick(rubrique, Qt::LeftButton);
        EXPECT_TRUE(BancSession::attendreQue([&poste] { return !poste.enChargement(); }, std::chrono::seconds(15)));
        for (const QString &texte : poste.textesAffiches())
            for (const QString &manque : manquantes)
                EXPECT_FALSE(texte.contains(manque)) << texte.toStdString();
        NavigationGlobale::accueil();
        ASSERT_TRUE(BancSession::attendreQue(
            [&poste] { return poste.fenetre.findChild<QWidget *>(QStringLiteral("accueil")) != nullptr; }));
    }
    attendre(poste.controleur.deconnecter());
}

} // namespace
