/*
 * Checks the line that names the server in use and the dialog opened by its edit button, against a
 * local server and, in two tests, a second one. A test first brings the controller to the wanted
 * state, then calls ouvrir to put the indicator in the window. The dialog is found by name under
 * that window and exists only after a click on the edit button, so the helpers that reach into it
 * need that click first. Results are read from the widgets, from the controller's address and,
 * after a successful save, from the preferences file.
 */
#include "tests/support/attendre.h"
#include "tests/support/attendre_que.h"
#include "tests/support/banc_session.h"
#include "ui/compte/serveur_indicateur.h"
#include "tests/support/impression.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

using testing::StartsWith;

namespace {

QLabel *serveur(QWidget *indicateur)
{
    return indicateur->findChild<QLabel *>(QStringLiteral("serveur"));
}

struct Scene
{
    Scene()
    {
        // An empty object with status 200 is enough for the server to count as reachable.
        banc.repondre("GET", QStringLiteral("/ping"), ReponseEssai::json(200, Json::object()));
        fenetre.resize(900, 300);
    }

    // Call it once per scene, since it installs the window's layout. Adding the indicator to that
    // layout makes the window its parent, and so its owner.
    ServeurIndicateur *ouvrir()
    {
        auto *indicateur = new ServeurIndicateur(banc.controleur());
        (new QVBoxLayout(&fenetre))->addWidget(indicateur);
        fenetre.show();
        return indicateur;
    }

    // Null before the edit button is clicked and again once a closed dialog has been deleted.
    QDialog *dialogue() const { return fenetre.findChild<QDialog *>(QStringLiteral("dialogueServeur")); }
    template<class T>
    T *dansDialogue(const char *nom) const
    {
        return dialogue()->findChild<T *>(QLatin1StringView(nom));
    }
    void cliquer(const char *nom) const { QTest::mouseClick(dansDialogue<QPushButton>(nom), Qt::LeftButton); }
    // The named widget wraps the line edit, hence the second search. The dialog opens with the
    // current address filled in, so the field is cleared before the keys are sent.
    void saisir(const QString &adresse) const
    {
        auto *champ = dansDialogue<QWidget>("adresse")->findChild<QLineEdit *>();
        champ->clear();
        QTest::keyClicks(champ, adresse);
    }
    QLabel *resultat() const { return dansDialogue<QLabel>("resultat"); }

    // Declared before the window because members are destroyed in reverse order: the indicator
    // goes with the window while the bench that supplied its controller is still there.
    BancSession banc;
    QWidget fenetre;
};

TEST(ServeurIndicateur, MontreLHoteLAdresseEntiereOuNonConfigure)
{
    struct Cas
    {
        const char *nom;
        // Stored as a user left it; none: the controller has not started.
        std::optional<QString> stockee;
        QString attendu;
    };
    const Cas cas[] = {
        {"pas encore d'adresse", std::nullopt, QStringLiteral("Serveur : non configuré")},
        {"adresse avec un hote", QStringLiteral("https://caisse.boutique.test:8443/orvantis"),
         QStringLiteral("Serveur : caisse.boutique.test")},
        {"adresse sans hote lisible", QStringLiteral("https://"), QStringLiteral("Serveur : https://")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new scene for each row, so that neither the stored address nor a started controller
        // carries over to the next.
        Scene scene;
        if (c.stockee) {
            // The address has to be in the file before initialiser runs; sync writes it out at
            // that point.
            QSettings preferences(scene.banc.chemin(QStringLiteral("preferences.ini")), QSettings::IniFormat);
            preferences.setValue(QLatin1StringView(ServerConfigService::cle), *c.stockee);
            preferences.sync();
            attendre(scene.banc.controleur().initialiser());
        }
        ServeurIndicateur *indicateur = scene.ouvrir();
        EXPECT_EQ(serveur(indicateur)->text(), c.attendu);
        EXPECT_TRUE(indicateur->findChild<QPushButton *>(QStringLiteral("modifier"))->isVisibleTo(indicateur));
    }
}

TEST(ServeurIndicateur, UnTexteTropLongEstCoupe)
{
    Scene scene;
    // 20 times 10 characters plus 12 make a host of 212 characters, far too long for a window 900
    // pixels wide.
    const QString hote = QStringLiteral("tres-long.").repeated(20) + QStringLiteral("serveur.test");
    // The temporary QSettings is destroyed at the end of the statement and writes its value then,
    // before the controller starts.
    QSettings(scene.banc.chemin(QStringLiteral("preferences.ini")), QSettings::IniFormat)
        .setValue(QLatin1StringView(ServerConfigService::cle), QStringLiteral("https://") + hote);
    attendre(scene.banc.controleur().initialiser());
    ServeurIndicateur *indicateur = scene.ouvrir();
    // The text is cut to the width the label gets from the layout, so the ellipsis is waited for.
    ASSERT_TRUE(attendreQue([&] { return serveur(indicateur)->text().endsWith(QChar(0x2026)); }, "l'adresse coupée"));

    const QString montre = serveur(indicateur)->text();
    EXPECT_TRUE(montre.endsWith(QChar(0x2026))) << montre.toStdString();
    // Without the ellipsis, the rest must be the beginning of the full text: the cut is at the
    // end, not in the middle.
    EXPECT_TRUE((QStringLiteral("Serveur : ") + hote).startsWith(montre.chopped(1)));
    EXPECT_EQ(serveur(indicateur)->toolTip(), QStringLiteral("Serveur : ") + hote);
    // A long host must not ask for more room than the window has.
    EXPECT_LE(indicateur->sizeHint().width(), scene.fenetre.width());
}

TEST(ServeurIndicateur, EnregistrerUneAdresseQuiRepondFermeLeDialogueEtChangeLHote)
{
    Scene scene;
    ServeurEssai nouveau;
    // A server used directly takes the full path with /api/v1, whereas the bench is given the
    // route as /ping.
    nouveau.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai::json(200, Json::object()));
    // The other server as this machine's name, so that its host differs from the first one's.
    const QString adresse = nouveau.adresse().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    attendre(scene.banc.controleur().initialiser());
    ServeurIndicateur *indicateur = scene.ouvrir();
    EXPECT_EQ(serveur(indicateur)->text(), QStringLiteral("Serveur : 127.0.0.1"));

    QTest::mouseClick(indicateur->findChild<QPushButton *>(QStringLiteral("modifier")), Qt::LeftButton);
    ASSERT_NE(scene.dialogue(), nullptr);
    EXPECT_EQ(scene.dialogue()->windowTitle(), QStringLiteral("Adresse du serveur"));
    EXPECT_EQ(scene.dansDialogue<QWidget>("adresse")->findChild<QLineEdit *>()->text(), scene.banc.serveur.adresse());

    scene.saisir(adresse);
    scene.cliquer("enregistrer");
    // Looked at straight after the click, while the new address is still being tried: both buttons
    // are locked so that a second attempt cannot start.
    EXPECT_FALSE(scene.dansDialogue<QPushButton>("tester")->isEnabled());
    EXPECT_FALSE(scene.dansDialogue<QPushButton>("enregistrer")->isEnabled());
    EXPECT_TRUE(scene.dansDialogue<QWidget>("progression")->isVisibleTo(scene.dialogue()));
    // The closed dialog may be merely hidden or already deleted when the poll looks, so either
    // counts. The null check has to come first.
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.dialogue() == nullptr || !scene.dialogue()->isVisible(); }));

    EXPECT_EQ(scene.banc.controleur().urlServeur(), adresse);
    EXPECT_EQ(serveur(indicateur)->text(), QStringLiteral("Serveur : localhost"));
    // Read through a separate QSettings, so the check covers what was stored under the key and not
    // just the controller's own value.
    EXPECT_EQ(QSettings(scene.banc.chemin(QStringLiteral("preferences.ini")), QSettings::IniFormat)
                  .value(QLatin1StringView(ServerConfigService::cle))
                  .toString(),
              adresse);
}

TEST(ServeurIndicateur, LeDialogueMontreLeTestEtNEnregistreQuUneAdresseQuiRepond)
{
    Scene scene;
    // No route is registered on it, so it answers the ping with 404, as the message expected below
    // shows.
    ServeurEssai muet;
    attendre(scene.banc.controleur().initialiser());
    scene.ouvrir();
    QTest::mouseClick(scene.fenetre.findChild<QPushButton *>(QStringLiteral("modifier")), Qt::LeftButton);

    // The field still holds the current address, whose server answers the ping.
    scene.cliquer("tester");
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.resultat()->isVisibleTo(scene.dialogue()); }));
    EXPECT_THAT(scene.resultat()->text().toStdString(), StartsWith("Serveur joignable ("));
    EXPECT_EQ(scene.resultat()->property("role").toString(), QStringLiteral("succes"));

    scene.saisir(muet.adresse());
    EXPECT_FALSE(scene.resultat()->isVisibleTo(scene.dialogue())) << "la saisie efface le resultat";
    scene.cliquer("enregistrer");
    // Typing has just hidden the earlier result, so this wait can only end on the result of the
    // save.
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.resultat()->isVisibleTo(scene.dialogue()); }));
    EXPECT_EQ(scene.resultat()->text(), QStringLiteral("Ce serveur ne répond pas comme un serveur Orvantis (HTTP 404)."));
    EXPECT_EQ(scene.resultat()->property("role").toString(), QStringLiteral("erreur"));
    // A failed save leaves the dialog open and its button usable, for another try with a corrected
    // address.
    EXPECT_TRUE(scene.dialogue()->isVisible());
    EXPECT_TRUE(scene.dansDialogue<QPushButton>("enregistrer")->isEnabled());
    EXPECT_EQ(scene.banc.controleur().urlServeur(), scene.banc.serveur.adresse());

    scene.cliquer("annuler");
    // Cancelling must delete the dialog, not just hide it: the wait ends when it can no longer be
    // found under the window.
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.dialogue() == nullptr; }));
    EXPECT_EQ(scene.banc.controleur().urlServeur(), scene.banc.serveur.adresse());
}

} // namespace
