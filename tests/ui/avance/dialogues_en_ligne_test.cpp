/*
 * Opens the text and quantity dialogs over a real page, acts on them as a user would and compares
 * what the awaited call gives back. A test starts a coroutine that awaits the dialog, waits for
 * the dialog to show, fills its field, presses a button and then polls the variable the coroutine
 * writes to. That order matters, because the dialog exists once the coroutine has run up to its
 * co_await. The coroutine and the test share local variables by reference, so both must live until
 * the answer has arrived.
 */
#include "ui/commun/dialogue_quantite.h"
#include "ui/commun/dialogue_texte.h"

#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The page a dialog opens over, and the dialog once it is up.
struct Fenetre
{
    Fenetre()
    {
        page.resize(800, 600);
        page.show();
    }
    // Polls the page's children by object name until the dialog is visible. The result of the wait
    // is not returned: callers check the pointer, which is null when the last poll found no dialog
    // of that name.
    QDialog *dialogue(const char *nom)
    {
        QDialog *trouve = nullptr;
        attendreQue(
            [&] {
                trouve = page.findChild<QDialog *>(QString::fromLatin1(nom));
                return trouve && trouve->isVisible();
            },
            nom);
        return trouve;
    }

    QWidget page;
};

// The button must exist, as the lookup is not checked. A disabled button ignores click(), so the
// dialog would then simply not react.
void cliquer(QDialog *dialogue, const char *bouton)
{
    dialogue->findChild<QPushButton *>(QString::fromLatin1(bouton))->click();
}

} // namespace

TEST(DemanderTexte, unMotifObligatoireRefuseLeVideEtRendLeTexteSansEspacesAutour)
{
    Fenetre fenetre;
    // Two levels of optional: the outer one is empty until the dialog has answered, the inner one
    // is what the dialog answered, empty when it was cancelled.
    std::optional<std::optional<QString>> donne;
    auto flux = [&]() -> QCoro::Task<> {
        donne = co_await demanderTexte(&fenetre.page, QStringLiteral("Motif du refus"), true);
    };
    // The lambda and its task are both named locals. The coroutine reaches its captures through
    // the lambda object, so a temporary lambda would be gone by the time the dialog resumes it.
    QCoro::Task<> tache = flux();
    QDialog *dialogue = fenetre.dialogue("dialogueTexte");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(), QStringLiteral("Motif *"));
    auto *texte = dialogue->findChild<QPlainTextEdit *>(QStringLiteral("texte"));
    // The second half holds when the window is not the active one: the text area is then the
    // widget chosen for focus without having the keyboard.
    EXPECT_TRUE(texte->hasFocus() || dialogue->focusWidget() == texte);

    texte->setPlainText(QStringLiteral("   "));
    cliquer(dialogue, "valider");
    // An absence can't be waited for directly, so the answer is watched for a while and must not
    // come.
    EXPECT_TRUE(nArrivePas([&] { return donne.has_value(); }, "une réponse"));
    EXPECT_TRUE(dialogue->isVisible()) << "a blank reason keeps the dialog open";
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("erreur"))->text(),
              QStringLiteral("Ce champ est obligatoire."));
    EXPECT_EQ(texte->toPlainText(), QStringLiteral("   ")) << "nothing typed is lost";

    // Two spaces in front, a space and a line break behind: both ends are trimmed, while the
    // spaces between words stay.
    texte->setPlainText(QStringLiteral("  Billet compté deux fois \n"));
    cliquer(dialogue, "valider");
    ASSERT_TRUE(attendreQue([&] { return donne.has_value(); }, "la réponse du dialogue"));
    EXPECT_EQ(*donne, std::optional(QStringLiteral("Billet compté deux fois")));
}

TEST(DemanderTexte, unMotifFacultatifPeutResterVideEtAnnulerNeRendRien)
{
    struct Cas
    {
        const char *nom;
        const char *bouton;
        std::optional<QString> attendu;
    };
    // Both cases type the same two blanks, so the button alone makes the difference: validating
    // gives an empty text, cancelling gives no text at all.
    const Cas cas[] = {
        {"valider sans rien", "valider", QString()},
        {"annuler", "annuler", std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Fenetre fenetre;
        std::optional<std::optional<QString>> donne;
        auto flux = [&]() -> QCoro::Task<> { donne = co_await demanderTexte(&fenetre.page, QStringLiteral("Motif")); };
        QCoro::Task<> tache = flux();
        QDialog *dialogue = fenetre.dialogue("dialogueTexte");
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(), QStringLiteral("Motif"));
        dialogue->findChild<QPlainTextEdit *>(QStringLiteral("texte"))->setPlainText(QStringLiteral("  "));
        cliquer(dialogue, c.bouton);
        ASSERT_TRUE(attendreQue([&] { return donne.has_value(); }, "la réponse du dialogue"));
        EXPECT_EQ(*donne, c.attendu);
    }
}

TEST(DemanderQuantite, laSaisieDoitEtrePositiveEtNePasDepasserLeMaximum)
{
    struct Cas
    {
        const char *saisie;
        // None: the dialog stays open with that error.
        std::optional<double> donnee;
        const char *erreur;
    };
    // The maximum is 2. An excess of 0.0004 passes and comes back as typed, not cut down to 2,
    // while an excess of 0.001 is refused. Comma and point both work as decimal sign, and blanks
    // around the number are ignored.
    const Cas cas[] = {
        {"2,0004", 2.0004, ""},
        {" 1.5 ", 1.5, ""},
        {"2,001", std::nullopt, "Maximum : 2"},
        {"0", std::nullopt, "Saisissez une quantité positive."},
        {"-1", std::nullopt, "Saisissez une quantité positive."},
        {"deux", std::nullopt, "Saisissez une quantité positive."},
        {"", std::nullopt, "Saisissez une quantité positive."},
        {"inf", std::nullopt, "Saisissez une quantité positive."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.saisie);
        Fenetre fenetre;
        std::optional<std::optional<double>> donne;
        auto flux = [&]() -> QCoro::Task<> {
            donne = co_await demanderQuantite(&fenetre.page, QStringLiteral("Quantité reçue"), 2.0);
        };
        QCoro::Task<> tache = flux();
        QDialog *dialogue = fenetre.dialogue("dialogueQuantite");
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("aide"))->text(), QStringLiteral("Maximum : 2"));
        auto *champ = dialogue->findChild<ChampTexte *>(QStringLiteral("quantite"));
        champ->champ()->setText(QString::fromUtf8(c.saisie));
        cliquer(dialogue, "valider");
        if (c.donnee) {
            ASSERT_TRUE(attendreQue([&] { return donne.has_value(); }, "la réponse du dialogue"));
            ASSERT_TRUE(donne->has_value());
            EXPECT_DOUBLE_EQ(**donne, *c.donnee);
            continue;
        }
        EXPECT_TRUE(nArrivePas([&] { return donne.has_value(); }, "une réponse"));
        EXPECT_TRUE(dialogue->isVisible());
        EXPECT_EQ(champ->erreur(), std::optional(QString::fromUtf8(c.erreur)));
        EXPECT_EQ(champ->texte(), QString::fromUtf8(c.saisie));
        // A refused entry leaves the coroutine waiting. Cancelling lets it finish while the
        // variable it writes to still exists, and shows that an earlier error does not turn into
        // an answer.
        cliquer(dialogue, "annuler");
        ASSERT_TRUE(attendreQue([&] { return donne.has_value(); }, "la réponse du dialogue"));
        EXPECT_EQ(*donne, std::nullopt);
    }
}

TEST(DemanderQuantite, sansMaximumToutNombrePositifEstPris)
{
    Fenetre fenetre;
    std::optional<std::optional<double>> donne;
    auto flux = [&]() -> QCoro::Task<> { donne = co_await demanderQuantite(&fenetre.page, QStringLiteral("Quantité")); };
    QCoro::Task<> tache = flux();
    QDialog *dialogue = fenetre.dialogue("dialogueQuantite");
    ASSERT_NE(dialogue, nullptr);
    // Without a maximum the help label is not created at all, rather than left blank.
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("aide")), nullptr);
    dialogue->findChild<ChampTexte *>(QStringLiteral("quantite"))->champ()->setText(QStringLiteral("12500,25"));
    cliquer(dialogue, "valider");
    ASSERT_TRUE(attendreQue([&] { return donne.has_value(); }, "la réponse du dialogue"));
    // 12500.25 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(*donne, std::optional(12500.25));
}
