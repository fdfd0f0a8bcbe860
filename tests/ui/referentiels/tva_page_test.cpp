/*
 * Checks the VAT rate page: how rates are sorted and written, how typed text becomes a number, and
 * which actions reach the outbox. Tests seed the local tables, work the dialog, switch or delete
 * button, then compare the queued JSON with the rows and the snack. Refusals are tested as
 * carefully as successes: an invalid rate, a rate in use or a lost right must leave the outbox
 * empty.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/referentiels/tva_page.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Seeds rates directly in the table, without queuing anything, and opens the page on the session's
// controller.
struct EcranTva : EcranReferentiels
{
    // The rate is a percentage: 5.5 stands for 5,5 %, not for a fraction of one.
    void tva(const char *code, double taux, bool actif = true)
    {
        db().inserer(db().tvasLocales(), TvasLocalesCompanion::insert(QString::fromUtf8(code), taux, {.actif = actif}));
    }
    void ouvrir() { afficher(new TvaPage(banc.controleur())); }
    // Presses the page's add button and waits for the dialog. The result is null if none is shown
    // in time, so callers assert it before use.
    QDialog *nouveau()
    {
        cliquer(trouver<QToolButton>(QStringLiteral("nouveau")));
        return dialogue("dialogueTva");
    }
};

TEST(TvaPage, LesTauxDuPlusBasAuPlusHautSuiventLaTable)
{
    EcranTva ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun taux de TVA."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau taux"));

    // Inserted as 18, 5.5, 0 with the page already open, the rates must come out as 0, 5.5, 18.
    // Sorting by code would also put EXO first, but TVA18 would then come before TVA5.
    ecran.tva("TVA18", 18);
    ecran.tva("TVA5", 5.5, false);
    ecran.tva("EXO", 0);
    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(EcranTva::titre(lignes[0]), QStringLiteral("EXO  -  0 %"));
    // Rows use a decimal comma and drop useless decimals: 5.5 reads "5,5 %" and 18 reads "18 %".
    EXPECT_EQ(EcranTva::titre(lignes[1]), QStringLiteral("TVA5  -  5,5 %"));
    EXPECT_EQ(EcranTva::titre(lignes[2]), QStringLiteral("TVA18  -  18 %"));
    // Only the inactive rate, in the middle, is struck out.
    EXPECT_EQ(std::vector<bool>({EcranTva::barre(lignes[0]), EcranTva::barre(lignes[1]), EcranTva::barre(lignes[2])}),
              std::vector<bool>({false, true, false}));
    EXPECT_FALSE(EcranTva::controle<Interrupteur>(lignes[1], "actif")->isChecked());
    EXPECT_TRUE(EcranTva::controle<Interrupteur>(lignes[2], "actif")->isChecked());
    EXPECT_EQ(EcranTva::controle<QToolButton>(lignes[2], "supprimer")->toolTip(), QStringLiteral("Supprimer"));
    // The empty message must leave the page once there are rows.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide")), nullptr);
}

TEST(TvaPage, UnNouveauTauxSeSaisitAvecUneVirgule)
{
    EcranTva ecran;
    ecran.ouvrir();
    QDialog *dialogue = ecran.nouveau();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Nouveau taux de TVA"));
    auto *code = EcranReferentiels::zone(dialogue, "code");
    EXPECT_FALSE(code->isReadOnly());
    EXPECT_EQ(code->maxLength(), 20);
    EXPECT_EQ(dialogue->focusWidget(), code);
    // A new rate starts blank, not at 0, since 0 is itself a valid rate.
    EXPECT_EQ(EcranTva::champ(dialogue, "taux"), QString());

    // The surrounding spaces must not reach the code: the payload below holds "TVA9".
    EcranTva::saisir(dialogue, "code", QStringLiteral(" TVA9 "));
    // Typed with a comma, the rate is queued as the JSON number 18.5 and shown again as "18,5 %".
    EcranTva::saisir(dialogue, "taux", QStringLiteral("18,5"));
    EcranTva::presser(dialogue, "enregistrer");

    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations().front().payload(), QStringLiteral(R"({"code":"TVA9","taux":18.5})"));
    ASSERT_EQ(ecran.lignes().size(), 1u);
    EXPECT_EQ(EcranTva::titre(ecran.lignes()[0]), QStringLiteral("TVA9  -  18,5 %"));
    // A successful creation shows no message; the new row is the feedback.
    EXPECT_EQ(ecran.snack(), nullptr);
}

TEST(TvaPage, UnTauxQuiNEstPasUnNombreNAppelleRien)
{
    EcranTva ecran;
    ecran.tva("TVA18", 18);
    ecran.ouvrir();
    // Each entry fails in its own way: letters, nothing at all, a number followed by a sign, and
    // "inf", which Qt's number parsing accepts as infinity and which therefore needs a check of
    // its own.
    for (const char *saisie : {"abc", "", "18%", "inf"}) {
        SCOPED_TRACE(saisie);
        QDialog *dialogue = ecran.nouveau();
        ASSERT_NE(dialogue, nullptr);
        // The code is valid on each pass, so the refusal can only come from the rate.
        EcranTva::saisir(dialogue, "code", QStringLiteral("TVA9"));
        EcranTva::saisir(dialogue, "taux", QString::fromUtf8(saisie));
        EcranTva::presser(dialogue, "enregistrer");
        EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Taux invalide."));
        EXPECT_TRUE(ecran.snackRouge());
        EXPECT_TRUE(ecran.operations().empty());
    }
}

// The code identifies the rate in the queued operation, so the dialog shows it without letting it
// change, and the focus goes to the rate, the one field to edit.
TEST(TvaPage, UnTauxExistantSeModifieSansSonCode)
{
    EcranTva ecran;
    ecran.tva("TVA5", 5.5);
    ecran.ouvrir();
    EcranTva::cliquer(ecran.lignes()[0]);
    QDialog *dialogue = ecran.dialogue("dialogueTva");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Modifier le taux"));
    auto *code = EcranReferentiels::zone(dialogue, "code");
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_EQ(code->text(), QStringLiteral("TVA5"));
    // The field shows two decimals and a point, "5.50", whereas the row writes "5,5 %". The two
    // formats are separate and both are expected.
    EXPECT_EQ(EcranTva::champ(dialogue, "taux"), QStringLiteral("5.50"));
    EXPECT_EQ(dialogue->focusWidget(), EcranReferentiels::zone(dialogue, "taux"));

    // Typed into a read-only field, the X must be ignored; the payload below still says TVA5.
    QTest::keyClicks(code, QStringLiteral("X"));
    EcranTva::saisir(dialogue, "taux", QStringLiteral("7"));
    EcranTva::presser(dialogue, "enregistrer");

    ASSERT_EQ(ecran.payloads().size(), 1u);
    // The rate travels as a floating-point number, so a typed 7 becomes 7.0 in the JSON while the
    // row shows "7 %".
    EXPECT_EQ(ecran.operations().front().payload(), QStringLiteral(R"({"code":"TVA5","champs":{"taux":7.0}})"));
    EXPECT_EQ(EcranTva::titre(ecran.lignes()[0]), QStringLiteral("TVA5  -  7 %"));
}

TEST(TvaPage, AnnulerLeDialogueNeChangeRien)
{
    EcranTva ecran;
    ecran.tva("TVA5", 5.5);
    ecran.ouvrir();
    EcranTva::cliquer(ecran.lignes()[0]);
    QDialog *dialogue = ecran.dialogue("dialogueTva");
    ASSERT_NE(dialogue, nullptr);
    // An entry that saving would refuse shows that cancelling skips validation: no snack appears
    // and nothing is queued.
    EcranTva::saisir(dialogue, "taux", QStringLiteral("abc"));
    EcranTva::presser(dialogue, "annuler");
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.snack(), nullptr);
}

TEST(TvaPage, LInterrupteurActiveOuDesactive)
{
    EcranTva ecran;
    ecran.tva("TVA18", 18);
    ecran.ouvrir();
    // The switch acts at once, without a dialog.
    EcranTva::cliquer(EcranTva::controle<Interrupteur>(ecran.lignes()[0], "actif"));

    EXPECT_EQ(ecran.operations().front().payload(), QStringLiteral(R"({"code":"TVA18","champs":{"actif":false}})"));
    // The row is read back to see that the local table changed along with the outbox, with no
    // confirmation from the server needed.
    EXPECT_TRUE(EcranTva::barre(ecran.lignes()[0]));
    EXPECT_FALSE(EcranTva::controle<Interrupteur>(ecran.lignes()[0], "actif")->isChecked());
    EXPECT_EQ(ecran.snack(), nullptr);
}

// Three answers in turn on the same page: cancelled, confirmed but refused, confirmed and
// accepted. EXO at 0 is row 0 and can go; TVA18 is row 1 and is held by a product.
TEST(TvaPage, SupprimerDemandeConfirmation)
{
    EcranTva ecran;
    ecran.tva("EXO", 0);
    ecran.tva("TVA18", 18);
    // The product refers to the rate by its code, and that link alone makes the deletion
    // impossible.
    ecran.db().inserer(ecran.db().produitsLocaux(),
                       ProduitsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Riz"),
                                                       {.tvaCode = QStringLiteral("TVA18")}));
    ecran.ouvrir();

    EcranTva::cliquer(EcranTva::controle<QToolButton>(ecran.lignes()[0], "supprimer"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Supprimer ce taux ?"));
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Impossible si des produits l'utilisent."));
    ecran.repondre(false);
    // The flow takes its answer on a later turn of the event loop, so an empty outbox right after
    // the click would prove little. The absence is watched for a while.
    EXPECT_TRUE(nArrivePas([&] { return !ecran.operations().empty(); }, "une opération en file"));
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.lignes().size(), 2u);

    // A rate a product uses stays, and the service says why.
    EcranTva::cliquer(EcranTva::controle<QToolButton>(ecran.lignes()[1], "supprimer"));
    ecran.repondre(true);
    // The refusal comes after the dialog has closed, hence the wait for the snack before its text
    // is read.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snack() != nullptr; }));
    EXPECT_EQ(ecran.texteSnack(),
              QStringLiteral("Suppression impossible : des produits utilisent ce taux (désactivez-le plutôt)."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.lignes().size(), 2u);

    EcranTva::cliquer(EcranTva::controle<QToolButton>(ecran.lignes()[0], "supprimer"));
    ecran.repondre(true);
    // Exactly one operation shows that neither the cancelled attempt nor the refused one left
    // anything behind.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.operations().size() == 1; }));
    EXPECT_EQ(ecran.operations().front().payload(), QStringLiteral(R"({"code":"EXO"})"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Taux supprimé."));
    EXPECT_FALSE(ecran.snackRouge());
    ASSERT_EQ(ecran.lignes().size(), 1u);
    EXPECT_EQ(EcranTva::titre(ecran.lignes()[0]), QStringLiteral("TVA18  -  18 %"));
}

TEST(TvaPage, SansLeDroitLeRefusSAfficheEnRouge)
{
    EcranTva ecran;
    // The constructor granted the rights; emptying the local table takes them away before the page
    // is opened.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    ecran.tva("TVA18", 18);
    ecran.ouvrir();
    EcranTva::cliquer(EcranTva::controle<Interrupteur>(ecran.lignes()[0], "actif"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    // The click must not leave the switch off: the rate has not changed, so the switch has to show
    // it as active still.
    EXPECT_TRUE(EcranTva::controle<Interrupteur>(ecran.lignes()[0], "actif")->isChecked());
}

// The badge belongs to the rate whose operation is waiting, not to the whole list. TVA5 at 5 sorts
// before TVA18, so row 1 is the one switched and row 0 must stay unmarked.
TEST(TvaPage, LaPastilleMarqueLeTauxEnAttenteJusquALaConfirmation)
{
    EcranTva ecran;
    ecran.tva("TVA18", 18);
    ecran.tva("TVA5", 5);
    ecran.ouvrir();
    EXPECT_FALSE(EcranTva::enAttente(ecran.lignes()[0]));
    EXPECT_FALSE(EcranTva::enAttente(ecran.lignes()[1]));

    EcranTva::cliquer(EcranTva::controle<Interrupteur>(ecran.lignes()[1], "actif"));
    EXPECT_FALSE(EcranTva::enAttente(ecran.lignes()[0]));
    EXPECT_TRUE(EcranTva::enAttente(ecran.lignes()[1]));

    // Once the sending is confirmed the operation remains in the outbox with a new state, and it
    // is that state which removes the badge.
    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.operations()[0].etat(), QStringLiteral("confirme"));
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_FALSE(EcranTva::enAttente(ecran.lignes()[0]));
    EXPECT_FALSE(EcranTva::enAttente(ecran.lignes()[1]));
}

} // namespace
