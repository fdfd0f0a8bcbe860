/*
 * Checks the page shown when the local database cannot be opened, and its ways out: retry, or
 * erase the device after a confirmation. Scene prepares a damaged file and stored values, lets the
 * controller fail on them, and shows the page over that controller. Tests click the page's buttons
 * and then wait on the controller's state, since the work goes on after the click. The full-disk
 * test builds its own bench, because the disk has to fill up between sign-in and opening.
 */
#include "tests/support/attendre.h"
#include "tests/support/attendre_que.h"
#include "tests/support/banc_session.h"
#include "tests/support/disque_plein.h"
#include "tests/support/impression.h"
#include "ui/session/erreur_base_page.h"
#include "core/stockage_securise_exception.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

using testing::StartsWith;

namespace {

const QString debutIllisible = QStringLiteral("Base illisible (clé incorrecte ou fichier corrompu)");

// WriteOnly truncates, so an existing file is replaced whole. The bytes reach the disk when the
// QFile is destroyed on return. The function returns void because ASSERT_TRUE needs it.
void ecrireFichier(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
}

// A signed-in device whose company file is damaged, another company's file
// beside it, and the page the controller's state asks for.
struct Scene
{
    Scene()
    {
        banc.connecte();
        // These two values fare differently in a reset: the fingerprint token is erased and the
        // device identifier is kept.
        banc.appareil.store.valeurs[QStringLiteral("empreinte_token")] = QStringLiteral("empreinte-1");
        banc.appareil.store.valeurs[QStringLiteral("appareil_uuid")] = QStringLiteral("appareil-1");
        // A reset must remove this file too, not only the one that failed to open.
        banc.creerBase(QStringLiteral("orvantis_AUTRE.db"), {{QStringLiteral("societe_code"), QStringLiteral("AUTRE")}});
        // 8192 bytes of the letter x are no database, so the opening fails on the content and not
        // on a missing file. It has to be written before initialiser() runs.
        ecrireFichier(banc.chemin(QStringLiteral("orvantis.db")), QByteArray(8192, 'x'));
        attendre(controleur.initialiser());
        fenetre.resize(900, 700);
        (new QVBoxLayout(&fenetre))->addWidget(page);
        fenetre.show();
    }

    QString erreur() const { return page->findChild<QLabel *>(QStringLiteral("erreur"))->text(); }
    void cliquer(const char *nom) const
    {
        QTest::mouseClick(page->findChild<QPushButton *>(QLatin1StringView(nom)), Qt::LeftButton);
    }
    // findChild() also finds hidden dialogs, so null means the dialog has left the window and was
    // not merely closed from view.
    QDialog *confirmation() const { return fenetre.findChild<QDialog *>(QStringLiteral("confirmation")); }

    BancSession banc;
    SessionController &controleur = banc.controleur();
    QWidget fenetre;
    // Built before the constructor's body runs, so before the opening has failed: the page has to
    // pick up the error from the controller afterwards. The layout then makes it a child of the
    // window, which is destroyed before the bench.
    ErreurBasePage *page = new ErreurBasePage(controleur);
};

TEST(ErreurBasePage, MontreLeTitreLaRaisonEtLesDeuxIssues)
{
    Scene scene;
    ASSERT_EQ(scene.controleur.etat(), EtatApp::erreurBase);
    EXPECT_EQ(scene.page->findChild<QLabel *>(QStringLiteral("titre"))->text(),
              QStringLiteral("Impossible d'ouvrir les données de cet appareil"));
    EXPECT_THAT(scene.erreur().toStdString(), StartsWith(debutIllisible.toStdString()));
    EXPECT_EQ(scene.page->findChild<QPushButton *>(QStringLiteral("reessayer"))->text(), QStringLiteral("Réessayer"));
    EXPECT_EQ(scene.page->findChild<QPushButton *>(QStringLiteral("reinitialiser"))->text(),
              QStringLiteral("Réinitialiser l'appareil"));
}

TEST(ErreurBasePage, ReessayerRelanceLOuvertureEtMontreLaNouvelleRaison)
{
    Scene scene;
    // A second, different failure. The message changing from an unreadable file to a refused read
    // shows that the button ran the opening again.
    scene.banc.appareil.store.lecturesEnPanne.insert(QStringLiteral("api_token"));
    scene.cliquer("reessayer");
    // Taken from the exception itself, so the test does not depend on its wording.
    const QString panne = StockageSecuriseException(QStringLiteral("lecture refusee")).message();
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.erreur() == panne; }));
    EXPECT_EQ(scene.controleur.etat(), EtatApp::erreurBase);

    // Repaired: the damaged file goes, the next opening makes a new one.
    scene.banc.appareil.store.lecturesEnPanne.clear();
    ASSERT_TRUE(QFile::remove(scene.banc.chemin(QStringLiteral("orvantis.db"))));
    scene.cliquer("reessayer");
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.controleur.etat() == EtatApp::chargement; }));
    EXPECT_EQ(scene.controleur.erreur(), std::nullopt);
}

TEST(ErreurBasePage, LaReinitialisationAttendSaConfirmation)
{
    struct Cas
    {
        const char *nom;
        const char *bouton;
        bool efface;
    };
    const Cas cas[] = {{"Annuler", "annuler", false}, {"Tout effacer", "confirmer", true}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        Scene scene;
        // Files and stored values are copied before the click, to prove that cancelling changes
        // neither.
        const QStringList fichiers = scene.banc.fichiers();
        const auto secrets = scene.banc.appareil.store.valeurs;

        scene.cliquer("reinitialiser");
        QDialog *dialogue = scene.confirmation();
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
                  QStringLiteral("Réinitialiser l'appareil ?"));
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("message"))->text(),
                  QStringLiteral("Toutes les données locales seront effacées, y compris les ventes qui n'auraient "
                                 "pas encore été envoyées. Le nombre d'opérations non envoyées ne peut pas être lu : "
                                 "toutes seraient perdues."));
        auto *bouton = dialogue->findChild<QPushButton *>(QLatin1StringView(c.bouton));
        EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(),
                  QStringLiteral("Tout effacer"));
        QTest::mouseClick(bouton, Qt::LeftButton);
        // The answer is given once the dialog is gone; what follows from it may still be running.
        ASSERT_TRUE(BancSession::attendreQue([&] { return scene.confirmation() == nullptr; }));

        if (!c.efface) {
            // A reset would come some time after the click, so the state and the files are watched
            // for a while before they are compared.
            EXPECT_TRUE(nArrivePas(
                [&] { return scene.controleur.etat() != EtatApp::erreurBase || scene.banc.fichiers() != fichiers; },
                "l'appareil réinitialisé"));
            EXPECT_EQ(scene.controleur.etat(), EtatApp::erreurBase);
            EXPECT_EQ(scene.banc.fichiers(), fichiers);
            EXPECT_EQ(scene.banc.appareil.store.valeurs, secrets);
            continue;
        }
        ASSERT_TRUE(BancSession::attendreQue([&] { return scene.controleur.etat() == EtatApp::bienvenue; }));
        EXPECT_TRUE(scene.banc.fichiers().isEmpty()) << scene.banc.fichiers().join(u' ').toStdString();
        // Only the device identifier survives: the session, the fingerprint token and any other
        // stored value are gone.
        EXPECT_EQ(scene.banc.appareil.store.valeurs,
                  (std::map<QString, QString>{{QStringLiteral("appareil_uuid"), QStringLiteral("appareil-1")}}));
        EXPECT_EQ(scene.controleur.erreur(), std::nullopt);
    }
}

// A full disk keeps every sale: the page says so and offers the retry only.
TEST(ErreurBasePage, UnDisquePleinSeDitEtNeProposeQueDeReessayer)
{
    struct Cas
    {
        const char *nom;
        // The company file exists, intact, before the disk fills.
        bool existante;
    };
    const Cas cas[] = {
        {"base intacte", true},
        // The first opening of a new device: nothing may be left under the file's name.
        {"base à créer", false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        DisquePlein disque(banc.dossier.path());
        // Where a full disk cannot be produced, the test is skipped with the reason. The skip
        // leaves the whole test, not just this case.
        if (disque.refus())
            GTEST_SKIP() << disque.refus()->toStdString();
        banc.connecte();
        if (c.existante)
            banc.creerBase(QStringLiteral("orvantis.db"), {{QStringLiteral("premier_chargement_ok"), QStringLiteral("0")}});
        // Filled after sign-in and after the intact file was made, but before the opening, which
        // is the step that must fail.
        disque.remplir();
        SessionController &controleur = banc.controleur();
        attendre(controleur.initialiser());
        ASSERT_EQ(controleur.etat(), EtatApp::erreurBase);

        QWidget fenetre;
        auto *page = new ErreurBasePage(controleur);
        (new QVBoxLayout(&fenetre))->addWidget(page);
        fenetre.resize(900, 700);
        fenetre.show();
        EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("erreur"))->text(),
                  QStringLiteral("Le disque de cet ordinateur est plein : libérez de la place puis réessayez."));
        EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("reessayer"))->isVisible());
        // Erasing would lose sales that a little free space is enough to reach again.
        EXPECT_FALSE(page->findChild<QPushButton *>(QStringLiteral("reinitialiser"))->isVisible());
        // The intact file is still there, and a creation that failed has left no file behind that
        // a later opening would take for a database.
        EXPECT_EQ(QFile::exists(banc.chemin(QStringLiteral("orvantis.db"))), c.existante);

        disque.liberer();
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("reessayer")), Qt::LeftButton);
        // Both cases end in the first load: the existing file carries the flag "0", and a new one
        // has not been loaded yet.
        ASSERT_TRUE(BancSession::attendreQue([&] { return controleur.etat() == EtatApp::chargement; }));
        EXPECT_EQ(controleur.erreur(), std::nullopt);
    }
}

} // namespace
