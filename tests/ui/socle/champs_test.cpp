/*
 * Tests the form controls in a real, active window: the password field with its eye button, the
 * text field with its error line, and the button that shows a spinner while busy. Each test adds
 * controls to a Fenetre, then calls montrer, and only then clicks, types or checks visibility.
 * Where a control has two states, the test goes there and back, so a state that fails to undo
 * itself is caught.
 */
#include "socle/widgets/bouton_occupe.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/orvantis_password_field.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

// A window holding the controls under test, shown and active so that focus
// moves as it would for the user.
struct Fenetre
{
    Fenetre()
    {
        fenetre.resize(480, 400);
        // Given the window as parent, the layout installs itself there, which is how ajouter finds
        // it again through layout().
        new QVBoxLayout(&fenetre);
    }

    // Adding to the layout makes the window the parent, so the control is deleted with it and
    // tests need not free it. Returns the same pointer for use in one expression.
    template<class T>
    T *ajouter(T *controle)
    {
        fenetre.layout()->addWidget(controle);
        return controle;
    }

    // Waits for activation because keyboard focus, and so focusWidget, means nothing until the
    // window is active. Returns void as ASSERT_TRUE requires.
    void montrer()
    {
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    }

    QWidget fenetre;
};

TEST(ChampMotDePasse, CommenceMasqueEtLOeilBasculeDeuxFois)
{
    Fenetre f;
    auto *champ = f.ajouter(new OrvantisPasswordField(QStringLiteral("Mot de passe"),
                                                      OrvantisPasswordField::ActionClavier::termine));
    f.montrer();
    QTest::keyClicks(champ->champ(), QStringLiteral("s3cret!"));

    struct Etat
    {
        bool masque;
        QLineEdit::EchoMode echo;
        QString infobulle;
    };
    // The tooltip names what the next click will do, so it reads as the opposite of the current
    // state.
    const Etat masque{true, QLineEdit::Password, QStringLiteral("Afficher le mot de passe")};
    const Etat visible{false, QLineEdit::Normal, QStringLiteral("Masquer le mot de passe")};
    // The numbers are total clicks so far: the first pass checks the initial state without
    // clicking, and each later pass adds one click to the same field.
    for (const auto &[clics, attendu] : {std::pair{0, masque}, {1, visible}, {2, masque}}) {
        SCOPED_TRACE(clics);
        if (clics > 0)
            QTest::mouseClick(champ->boutonOeil(), Qt::LeftButton);
        EXPECT_EQ(champ->masque(), attendu.masque);
        EXPECT_EQ(champ->champ()->echoMode(), attendu.echo);
        EXPECT_EQ(champ->boutonOeil()->toolTip(), attendu.infobulle);
        EXPECT_EQ(champ->texte(), QStringLiteral("s3cret!"));
        EXPECT_TRUE(champ->champ()->inputMethodHints().testFlag(Qt::ImhNoPredictiveText));
        // The hidden-text hint follows the state, while the hint against predictive text must stay
        // on even when the password is visible.
        EXPECT_EQ(champ->champ()->inputMethodHints().testFlag(Qt::ImhHiddenText), attendu.masque);
    }
    // Bullets while hidden, the text itself once shown.
    EXPECT_EQ(champ->champ()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, champ->champ()),
              0x2022);
}

TEST(ChampMotDePasse, EntreeSoumetLeTexteEtSuivantPasseAuChampSuivant)
{
    for (const auto action : {OrvantisPasswordField::ActionClavier::suivant,
                              OrvantisPasswordField::ActionClavier::termine}) {
        const bool suivant = action == OrvantisPasswordField::ActionClavier::suivant;
        SCOPED_TRACE(suivant ? "suivant" : "termine");
        Fenetre f;
        QStringList soumis;
        auto *champ = f.ajouter(new OrvantisPasswordField(QStringLiteral("Mot de passe"), action,
                                                          [&](const QString &texte) { soumis << texte; }));
        // Added after the password field, so it is next in the focus order and is where "suivant"
        // should lead.
        auto *apres = f.ajouter(new QLineEdit);
        f.montrer();
        champ->champ()->setFocus();
        QTest::keyClicks(champ->champ(), QStringLiteral("abc 123"));
        QTest::keyClick(champ->champ(), Qt::Key_Return);

        // Return submits exactly once for both actions, inner space included; they differ just in
        // whether the focus moves on.
        EXPECT_EQ(soumis, QStringList{QStringLiteral("abc 123")});
        EXPECT_EQ(QApplication::focusWidget(), suivant ? apres : champ->champ());
    }
}

TEST(ChampTexte, LErreurSAfficheSousLeChampPuisSEfface)
{
    Fenetre f;
    auto *champ = f.ajouter(new ChampTexte(QStringLiteral("Identifiant")));
    f.montrer();
    auto *erreur = champ->findChild<QLabel *>(QStringLiteral("erreurChamp"));
    ASSERT_NE(erreur, nullptr);
    // The label exists from the start and is hidden, so showing an error is a matter of
    // visibility, not of creating a widget.
    EXPECT_FALSE(erreur->isVisible());

    champ->definirErreur(QStringLiteral("<b>Champ requis</b>"));
    EXPECT_TRUE(erreur->isVisible());
    EXPECT_EQ(erreur->text(), QStringLiteral("<b>Champ requis</b>"));
    EXPECT_EQ(erreur->textFormat(), Qt::PlainText);
    EXPECT_EQ(champ->erreur(), QStringLiteral("<b>Champ requis</b>"));
    EXPECT_TRUE(champ->champ()->property("erreur").toBool());

    // nullopt clears all three traces together: the label, the stored error and the property on
    // the line edit.
    champ->definirErreur(std::nullopt);
    EXPECT_FALSE(erreur->isVisible());
    EXPECT_EQ(champ->erreur(), std::nullopt);
    EXPECT_FALSE(champ->champ()->property("erreur").toBool());
}

TEST(BoutonOccupe, OccupeIlEstInactifEtSonIndicateurTourneSeulementAlors)
{
    Fenetre f;
    int clics = 0;
    auto *bouton = f.ajouter(new BoutonOccupe(QStringLiteral("Se connecter")));
    QObject::connect(bouton, &QPushButton::clicked, [&] { ++clics; });
    f.montrer();
    auto *indicateur = bouton->findChild<IndicateurProgression *>();
    ASSERT_NE(indicateur, nullptr);
    // Measured before the first change: the button must keep its size when the spinner comes and
    // goes, or the form would shift under the user.
    const QSize taille = bouton->size();

    for (const bool occupe : {true, false}) {
        SCOPED_TRACE(occupe);
        bouton->definirOccupe(occupe);
        QTest::mouseClick(bouton, Qt::LeftButton);
        EXPECT_EQ(bouton->occupe(), occupe);
        EXPECT_EQ(bouton->isEnabled(), !occupe);
        EXPECT_EQ(indicateur->isVisible(), occupe);
        // No timer keeps running behind a hidden spinner.
        EXPECT_EQ(indicateur->tourne(), occupe);
        EXPECT_EQ(bouton->size(), taille);
    }
    // Two clicks were sent, one while busy and one after; the disabled button swallowed the first.
    EXPECT_EQ(clics, 1);
}

} // namespace
