/*
 * Checks a confirmation dialog that is awaited from a coroutine: which ways of ending it answer
 * yes, what its red button carries, and what the waiting flow receives when the window goes away.
 * Each test starts suivre on a shown window, finds the dialog or its buttons among that window's
 * children by object name, acts on them, then waits for the shared optional to hold an answer. An
 * empty optional means that the flow is still suspended.
 */
#include "tests/support/attendre_que.h"
#include "tests/support/banc_session.h"
#include "socle/widgets/confirmer.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

namespace {

// One way of ending the dialog: geste acts on the open dialog and attendu is the answer the flow
// must then get. nom labels a failure and also picks out the Enter case in the loop.
struct Cas
{
    const char *nom;
    std::function<void(QDialog &)> geste;
    bool attendu;
};

// Follows the dialog's answer without blocking, as a page's flow does.
QCoro::Task<> suivre(QWidget *contexte, std::optional<QString> bouton, std::optional<bool> &reponse)
{
    const QString titre = QStringLiteral("Changer de serveur");
    const QString message = QStringLiteral("Les operations en attente seront perdues.");
    // With no label the shorter call is made, so that the default label of confirmer itself is put
    // to the test.
    if (bouton)
        reponse = co_await confirmer(contexte, titre, message, *bouton);
    else
        reponse = co_await confirmer(contexte, titre, message);
}

TEST(Confirmer, AnnulerEtToutAutreFermetureRefusentLeBoutonRougeAccepte)
{
    const std::vector<Cas> cas = {
        {"Annuler",
         [](QDialog &d) { QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("annuler")), Qt::LeftButton); },
         false},
        {"bouton rouge",
         [](QDialog &d) { QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("confirmer")), Qt::LeftButton); },
         true},
        {"Echap", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"fermeture de la fenetre", [](QDialog &d) { d.close(); }, false},
        // Enter alone does not confirm a destructive choice.
        {"Entree", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Return); }, false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        QWidget fenetre;
        fenetre.resize(800, 600);
        fenetre.show();
        std::optional<bool> reponse;
        // The call comes back as soon as the dialog is awaited, so the dialog can be looked up at
        // once. The coroutine writes reponse by reference, so the flow must end before the
        // variable does.
        auto suivi = suivre(&fenetre, QStringLiteral("Supprimer"), reponse);

        auto *dialogue = fenetre.findChild<QDialog *>(QStringLiteral("confirmation"));
        ASSERT_NE(dialogue, nullptr);
        EXPECT_TRUE(dialogue->isVisible());
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("message"))->text(),
                  QStringLiteral("Les operations en attente seront perdues."));
        c.geste(*dialogue);
        // Enter must leave the dialog open and the flow waiting. reject() then ends it by hand, so
        // that this case also reaches the common check below, with false.
        if (std::string(c.nom) == "Entree") {
            EXPECT_TRUE(nArrivePas([&] { return reponse.has_value(); }, "une réponse"));
            EXPECT_TRUE(dialogue->isVisible());
            dialogue->reject();
        }
        ASSERT_TRUE(BancSession::attendreQue([&] { return reponse.has_value(); }));
        EXPECT_EQ(*reponse, c.attendu);
    }
}

TEST(Confirmer, LeBoutonRougePorteLeLibelleDonneEtSupprimerParDefaut)
{
    // An empty optional must give "Supprimer", and "Changer" must be shown as given.
    for (const auto &libelle : {std::optional<QString>(), std::optional(QStringLiteral("Changer"))}) {
        QWidget fenetre;
        fenetre.show();
        std::optional<bool> reponse;
        auto suivi = suivre(&fenetre, libelle, reponse);
        auto *rouge = fenetre.findChild<QPushButton *>(QStringLiteral("confirmer"));
        ASSERT_NE(rouge, nullptr);
        EXPECT_EQ(rouge->text(), libelle.value_or(QStringLiteral("Supprimer")));
        EXPECT_EQ(rouge->property("role").toString(), QStringLiteral("destructif"));
        QTest::mouseClick(fenetre.findChild<QPushButton *>(QStringLiteral("annuler")), Qt::LeftButton);
        ASSERT_TRUE(BancSession::attendreQue([&] { return reponse.has_value(); }));
    }
}

TEST(Confirmer, UneFenetreQuiDisparaitDonneNon)
{
    std::optional<bool> reponse;
    auto fenetre = std::make_unique<QWidget>();
    fenetre->show();
    auto suivi = suivre(fenetre.get(), QStringLiteral("Supprimer"), reponse);
    ASSERT_NE(fenetre->findChild<QDialog *>(QStringLiteral("confirmation")), nullptr);
    // The dialog is a child of the window and dies with it; the flow must still resume, with
    // false.
    fenetre.reset();
    ASSERT_TRUE(BancSession::attendreQue([&] { return reponse.has_value(); }));
    EXPECT_FALSE(*reponse);
}

} // namespace
