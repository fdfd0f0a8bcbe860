/*
 * Drives the dialog that asks why an article or order is cancelled, with and without active
 * reasons in the database. A small coroutine awaits the chooser as a page would and stores the
 * outcome in a Reponse. The tests wait for the dialog to show, act on its controls, close it, then
 * wait for the Reponse to be marked closed. They have to go through the event loop at both ends,
 * since the dialog opens and answers asynchronously.
 */
#include "tests/ui/gestion/ecran_gestion.h"

#include "data/app_database.h"
#include "tests/support/attendre_que.h"
#include "ui/resto/choisir_motif.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The chooser's answer once it is closed, as a page's flow awaits it.
struct Reponse
{
    // Kept apart from the answer because an empty answer is ambiguous: it is both the state before
    // closing and the result of closing without a choice.
    bool fermee = false;
    std::optional<MotifChoisi> motif;
};

// Holds references to the session and the answer across the wait, so both must outlive the task.
// The title is a local of the coroutine and lives in its frame until the chooser has answered.
QCoro::Task<> suivre(QWidget *page, SessionController &session, Reponse &reponse)
{
    const QString titre = QStringLiteral("Annuler un article déjà envoyé en cuisine");
    reponse.motif = co_await choisirMotif(page, session, titre);
    // Set last, so a test that sees the flag can already read the complete answer.
    reponse.fermee = true;
}

// Inserts one cancellation reason straight into the local table. An empty rank leaves the reason
// unranked, which matters for its place in the list.
void motif(EcranGestion &ecran, const QString &uuid, const QString &code, const QString &libelle, bool actif,
           std::optional<qint64> ordre)
{
    ecran.db().inserer(ecran.db().motifsAnnulationLocaux(),
                       MotifsAnnulationLocauxCompanion::insert(uuid, code, libelle, {.actif = actif, .ordre = ordre}));
}

// Searches again at each poll, since the dialog does not exist at first, and waits until it is
// visible. It returns null if no dialog was ever found, which callers assert against before use.
QDialog *choix(EcranGestion &ecran)
{
    QDialog *dialogue = nullptr;
    attendreQue(
        [&] {
            dialogue = ecran.fenetre.findChild<QDialog *>(QStringLiteral("choixMotif"));
            return dialogue && dialogue->isVisible();
        },
        "le choix du motif");
    return dialogue;
}

QStringList libelles(const QComboBox *liste)
{
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i)
        textes << liste->itemText(i);
    return textes;
}

// Makes failure messages tell an absent text, "aucun", from an empty one, shown as bare quotation
// marks. The expectations below depend on that difference.
std::string decrire(const std::optional<QString> &texte)
{
    return texte ? "« " + texte->toStdString() + " »" : "aucun";
}

// Each case opens the chooser on the same three reasons, applies its gesture and validates. The
// chosen reason comes back by identifier, with the typed text beside it.
TEST(ChoisirMotif, lesMotifsActifsSOffrentEtAutreDemandeUnePrecisionGardeeQuoiQuOnChoisisse)
{
    struct Cas
    {
        const char *nom;
        // What the user does in the open dialog.
        std::function<void(QDialog &)> geste;
        std::optional<QString> motifUuid;
        std::optional<QString> detail;
        std::optional<QString> libre;
    };
    // Ranks follow the displayed order: 0 is the cold dish, 1 is "Autre".
    const auto choisir = [](QDialog &dialogue, int rang) {
        dialogue.findChild<QComboBox *>(QStringLiteral("motif"))->setCurrentIndex(rang);
    };
    const auto taper = [](QDialog &dialogue, const char *texte) {
        QLineEdit *champ = dialogue.findChild<QLineEdit *>();
        champ->setText(QString::fromUtf8(texte));
    };
    // With a listed reason, the free text stays absent and the detail is present even when nothing
    // was typed. In the third case the detail typed under "Autre" survives the switch to another
    // reason, although its field belongs to the first choice.
    const std::vector<Cas> cas = {
        {"le premier motif sans rien taper",
         [](QDialog &) {},
         QStringLiteral("m-froid"),
         QString(),
         std::nullopt},
        {"autre précisé",
         [&](QDialog &d) {
             choisir(d, 1);
             taper(d, "Trop salé");
         },
         QStringLiteral("m-autre"),
         QStringLiteral("Trop salé"),
         std::nullopt},
        {"autre précisé puis un autre motif",
         [&](QDialog &d) {
             choisir(d, 1);
             taper(d, "Trop salé");
             choisir(d, 0);
         },
         QStringLiteral("m-froid"),
         QStringLiteral("Trop salé"),
         std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranGestion ecran;
        // Created here, hence unranked: before the ranked ones.
        motif(ecran, QStringLiteral("m-autre"), QStringLiteral("autre"), QStringLiteral("Autre"), true, 1);
        motif(ecran, QStringLiteral("m-froid"), QStringLiteral("froid"), QStringLiteral("Plat <b>froid</b>"), true,
              std::nullopt);
        // Inactive, with a rank that would place it ahead of "Autre". It must be missing from the
        // list whatever its rank.
        motif(ecran, QStringLiteral("m-vieux"), QStringLiteral("vieux"), QStringLiteral("Ancien motif"), false, 0);
        auto *page = new QWidget;
        ecran.afficher(page);
        // Declared before the task that writes into it, so it is destroyed after that task.
        Reponse reponse;
        auto suivi = suivre(page, ecran.banc.controleur(), reponse);
        QDialog *dialogue = choix(ecran);
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Annuler un article déjà envoyé en cuisine"));
        auto *liste = dialogue->findChild<QComboBox *>(QStringLiteral("motif"));
        ASSERT_NE(liste, nullptr);
        // Checks three things at once: the unranked reason precedes the ranked one, the inactive
        // one is absent, and the tags in the label remain plain characters.
        EXPECT_EQ(libelles(liste), QStringList({QStringLiteral("Plat <b>froid</b>"), QStringLiteral("Autre")}));
        EXPECT_EQ(liste->currentIndex(), 0);
        QWidget *precision = dialogue->findChild<QWidget *>(QStringLiteral("precision"));
        // Asks whether the field would show with its dialog. It must be hidden at first, as the
        // preselected reason needs no detail.
        EXPECT_FALSE(precision->isVisibleTo(dialogue));

        c.geste(*dialogue);
        // Runs for the case that ends on "Autre". The third case passes through it but finishes on
        // rank 0, so it skips this block.
        if (liste->currentIndex() == 1) {
            EXPECT_TRUE(precision->isVisibleTo(dialogue));
            EXPECT_EQ(precision->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(), QStringLiteral("Précisez *"));
        }
        dialogue->findChild<QPushButton *>(QStringLiteral("valider"))->click();
        // The answer arrives through the event loop after the click, so reading it at once could
        // find it still empty.
        ASSERT_TRUE(attendreQue([&] { return reponse.fermee; }, "la réponse"));
        ASSERT_TRUE(reponse.motif.has_value());
        EXPECT_EQ(reponse.motif->motifUuid, c.motifUuid) << decrire(reponse.motif->motifUuid);
        EXPECT_EQ(reponse.motif->detail, c.detail) << decrire(reponse.motif->detail);
        EXPECT_EQ(reponse.motif->libre, c.libre) << decrire(reponse.motif->libre);
    }
}

// With no active reason there is nothing to list: the text field takes the place of the reason.
// The three ways to leave the dialog are compared, and validating is the one that gives an answer.
TEST(ChoisirMotif, sansMotifActifLeTexteTapeEstLeMotifEtFermerNeDonneRien)
{
    // A null button means that the dialog is closed with the Escape key.
    struct Cas
    {
        const char *nom;
        const char *bouton;
        bool repondu;
    };
    for (const Cas &c : {Cas{"validé", "valider", true}, Cas{"annulé", "annuler", false}, Cas{"fermé", nullptr, false}}) {
        SCOPED_TRACE(c.nom);
        EcranGestion ecran;
        // The table is not empty: it holds one inactive reason. The chooser must therefore look at
        // active reasons and not at whether the table has rows.
        motif(ecran, QStringLiteral("m-vieux"), QStringLiteral("vieux"), QStringLiteral("Ancien motif"), false, 0);
        auto *page = new QWidget;
        ecran.afficher(page);
        Reponse reponse;
        auto suivi = suivre(page, ecran.banc.controleur(), reponse);
        QDialog *dialogue = choix(ecran);
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->findChild<QComboBox *>(), nullptr);
        QWidget *precision = dialogue->findChild<QWidget *>(QStringLiteral("precision"));
        EXPECT_TRUE(precision->isVisibleTo(dialogue));
        // The same field that reads "Précisez *" under "Autre" is labelled as the reason itself
        // here.
        EXPECT_EQ(precision->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(), QStringLiteral("Motif *"));
        dialogue->findChild<QLineEdit *>()->setText(QStringLiteral("  Client pressé "));
        if (c.bouton)
            dialogue->findChild<QPushButton *>(QLatin1StringView(c.bouton))->click();
        else
            QTest::keyClick(dialogue, Qt::Key_Escape);
        ASSERT_TRUE(attendreQue([&] { return reponse.fermee; }, "la réponse"));
        ASSERT_EQ(reponse.motif.has_value(), c.repondu);
        // A dismissed dialog has no answer to look into, even though text had been typed.
        if (!c.repondu)
            continue;
        // Kept as typed: the operation that reads it trims and judges it.
        EXPECT_EQ(reponse.motif->motifUuid, std::nullopt);
        EXPECT_EQ(reponse.motif->detail, QStringLiteral("  Client pressé "));
        EXPECT_EQ(reponse.motif->libre, QStringLiteral("  Client pressé "));
    }
}

} // namespace
