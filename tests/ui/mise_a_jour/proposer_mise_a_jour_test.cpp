/*
 * Checks the dialog that offers a known update: its texts, what each answer leads to, and that a
 * controller offers it only once. proposerMiseAJour() gives a task that ends after the user's
 * answer, so the test opens the dialog, clicks a button and only then waits for the task.
 */
#include "tests/support/attendre.h"
#include "ui/avance/mise_a_jour_app_page.h"
#include "socle/widgets/navigateur.h"
#include "tests/ui/mise_a_jour/scene_mise_a_jour.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

namespace {

// The proposal open now; an answered one may linger until deleted.
QDialog *proposition(const QWidget &fenetre)
{
    for (auto *dialogue : fenetre.findChildren<QDialog *>(QStringLiteral("propositionMiseAJour"))) {
        if (dialogue->isVisible())
            return dialogue;
    }
    return nullptr;
}

// Both answers use up the offer, but only "mettreAJour" opens the update page. The record has
// eight notes and the dialog shows the first five.
TEST(ProposerMiseAJour, LaVersionOfferteUneSeuleFoisParExecution)
{
    struct Cas
    {
        const char *nom;
        const char *bouton;
        bool pageOuverte;
    };
    for (const Cas &c : {Cas{"mettre a jour", "mettreAJour", true}, Cas{"ignorer", "ignorer", false}}) {
        SCOPED_TRACE(c.nom);
        SceneMiseAJour scene({.connue = offre(8)});
        SessionController &controleur = scene.banc.controleur();
        // The task is kept and not waited for here: it needs an answer that the test has yet to
        // click, so waiting now would block.
        auto proposee = proposerMiseAJour(scene.navigateur->premiere(), controleur);

        QDialog *dialogue = proposition(scene.fenetre);
        ASSERT_NE(dialogue, nullptr);
        EXPECT_TRUE(controleur.miseAJourProposee());
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
                  QStringLiteral("Mise à jour disponible (2.5.0)"));
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("message"))->text(),
                  QStringLiteral("Une nouvelle version de Orvantis est disponible. Vos données sont conservées."));
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("notes"))->text(),
                  QStringLiteral("• Note 1\n• Note 2\n• Note 3\n• Note 4\n• Note 5"));

        QTest::mouseClick(dialogue->findChild<QPushButton *>(QLatin1StringView(c.bouton)), Qt::LeftButton);
        attendre(std::move(proposee));

        EXPECT_EQ(proposition(scene.fenetre), nullptr);
        // Depth 2 is the first route with the update page above it; after "ignorer" only the first
        // route remains.
        ASSERT_EQ(scene.navigateur->profondeur(), c.pageOuverte ? 2 : 1);
        if (c.pageOuverte) {
            EXPECT_NE(dynamic_cast<MiseAJourAppPage *>(scene.navigateur->sommet()), nullptr);
            // Opened to install: the installation starts once the page has checked.
            EXPECT_TRUE(BancSession::attendreQue([&] { return scene.installeur->demandes.size() == 1; }));
        }

        // Not offered again in this run, whatever the answer was.
        attendre(proposerMiseAJour(scene.navigateur->premiere(), controleur));
        EXPECT_EQ(proposition(scene.fenetre), nullptr);
    }
}

// With nothing to offer no dialog opens and the task ends without an answer, so it can be waited
// for directly.
TEST(ProposerMiseAJour, SansVersionOfferteRienNEstPropose)
{
    SceneMiseAJour scene;
    attendre(proposerMiseAJour(scene.navigateur->premiere(), scene.banc.controleur()));

    EXPECT_EQ(proposition(scene.fenetre), nullptr);
    // Still to be offered once a version comes.
    EXPECT_FALSE(scene.banc.controleur().miseAJourProposee());
}

} // namespace
