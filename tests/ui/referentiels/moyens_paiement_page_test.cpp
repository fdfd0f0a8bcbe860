/*
 * Checks the payment-method page against a local table and the outbox. Each test fills the table,
 * acts on a row or dialog, then compares the exact JSON queued with what the rows show. Rows are
 * fetched again after a change, because their indices and widgets belong to one state of the page.
 * The scenarios cover ordering, protected methods, creation, renaming, deletion and the pending
 * badge.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/referentiels/moyens_paiement_page.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Adds table seeding and page opening to the shared screen. Seeding writes straight to the local
// table and queues no operation, so the outbox holds only what the page itself asked for.
struct EcranMoyens : EcranReferentiels
{
    // The caller chooses ordre freely, duplicates included, which the tests on moving up rely on.
    void moyen(const char *code, const char *nom, qint64 ordre, bool actif = true)
    {
        db().inserer(db().moyensPaiementLocaux(),
                     MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(code), QString::fromUtf8(nom),
                                                           {.actif = actif, .ordre = ordre}));
    }
    void ouvrir() { afficher(new MoyensPaiementPage(banc.controleur())); }
    // Looks the row up on every call, so a second press acts on the current row at that index. The
    // index must be below the number of rows.
    QToolButton *monter(size_t indice) { return controle<QToolButton>(lignes()[indice], "monter"); }
};

TEST(MoyensPaiementPage, LesMoyensDansLeurOrdreLesIndispensablesProteges)
{
    EcranMoyens ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun moyen de paiement."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau moyen"));

    // The page is already open and showing its empty message, so these rows can only appear if it
    // follows the table. They go in with orders 3, 2, 1 to prove the sort is by ordre and not by
    // insertion.
    ecran.moyen("wave", "Wave", 3, false);
    ecran.moyen("credit", "Credit", 2);
    ecran.moyen("especes", "Especes", 1);
    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 3u);
    // What one row must show. The switch has two separate expectations: its position (actif) and
    // whether it may be changed (interrupteurModifiable).
    struct Attendu
    {
        const char *titre;
        const char *sousTitre;
        bool barre;
        bool actif;
        bool interrupteurModifiable;
        bool suppression;
        bool monter;
    };
    // The codes especes and credit are marked indispensable: their switch is locked and they offer
    // no deletion. Wave is inactive, hence struck out, yet it can still be switched, deleted and
    // moved. Only the first row cannot move up.
    const Attendu attendus[] = {
        {"Especes", "especes  -  indispensable", false, true, false, false, false},
        {"Credit", "credit  -  indispensable", false, true, false, false, true},
        {"Wave", "wave", true, false, true, true, true},
    };
    for (size_t i = 0; i < lignes.size(); ++i) {
        const Attendu &a = attendus[i];
        // Names the row in the failure message, as the same checks run for all three.
        SCOPED_TRACE(a.titre);
        EXPECT_EQ(EcranMoyens::titre(lignes[i]), QString::fromUtf8(a.titre));
        EXPECT_EQ(EcranMoyens::sousTitre(lignes[i]), QString::fromUtf8(a.sousTitre));
        EXPECT_EQ(EcranMoyens::barre(lignes[i]), a.barre);
        EXPECT_FALSE(lignes[i]->icone()->isHidden());
        auto *bascule = EcranMoyens::controle<Interrupteur>(lignes[i], "actif");
        EXPECT_EQ(bascule->isChecked(), a.actif);
        EXPECT_EQ(bascule->isEnabled(), a.interrupteurModifiable);
        auto *suppression = EcranMoyens::controle<QToolButton>(lignes[i], "supprimer");
        // A missing delete button and a hidden one both count as no deletion offered.
        EXPECT_EQ(suppression && !suppression->isHidden(), a.suppression);
        EXPECT_EQ(ecran.monter(i)->isEnabled(), a.monter);
    }
}

// Moving up lowers the order of the pressed row alone; its neighbours are not renumbered. Wave
// goes from 3 to 2, which ties with Credit and leaves it third, then from 2 to 1 on the second
// press. Two presses therefore queue two operations, each touching only wave.
TEST(MoyensPaiementPage, MonterPrendLOrdreDuDessusPuisPasseAuDessus)
{
    EcranMoyens ecran;
    ecran.moyen("especes", "Especes", 1);
    ecran.moyen("credit", "Credit", 2);
    ecran.moyen("wave", "Wave", 3);
    ecran.ouvrir();

    EcranMoyens::cliquer(ecran.monter(2));
    ASSERT_EQ(ecran.payloads().size(), 1u);
    // Comparing the whole string also fixes the key order and proves that only the changed field
    // is sent.
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"code":"wave","champs":{"ordre":2}})"));

    // The tie at order 2 must keep Wave below Credit; otherwise the next press on index 2 would
    // move another method.
    ASSERT_EQ(EcranMoyens::titre(ecran.lignes()[2]), QStringLiteral("Wave"));
    EcranMoyens::cliquer(ecran.monter(2));
    ASSERT_EQ(ecran.payloads().size(), 2u);
    EXPECT_EQ(ecran.operations()[1].payload(), QStringLiteral(R"({"code":"wave","champs":{"ordre":1}})"));
}

// Both methods have order 0, so moving the second one up would need -1. The refusal must reach the
// user as a red snack and leave the outbox empty.
TEST(MoyensPaiementPage, MonterSousZeroEstRefuseParLeService)
{
    EcranMoyens ecran;
    ecran.moyen("especes", "Especes", 0);
    ecran.moyen("wave", "Wave", 0);
    ecran.ouvrir();
    EcranMoyens::cliquer(ecran.monter(1));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("L'ordre ne peut pas être négatif."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(MoyensPaiementPage, UnNouveauMoyenParLeChoixRapide)
{
    EcranMoyens ecran;
    ecran.moyen("especes", "Especes", 1);
    ecran.ouvrir();
    EcranMoyens::cliquer(ecran.trouver<QToolButton>(QStringLiteral("nouveau")));
    QDialog *dialogue = ecran.dialogue("dialogueMoyen");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Nouveau moyen de paiement"));
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("etiquetteChoix"))->text(), QStringLiteral("Choix rapide :"));
    QStringList puces;
    for (QPushButton *puce : dialogue->findChildren<QPushButton *>(QStringLiteral("puce")))
        puces.append(puce->text());
    // The order of the chips matters below, where index 2 has to be Orange Money (0 is Wave, 1 is
    // MTN Money).
    EXPECT_EQ(puces, QStringList({QStringLiteral("Wave"), QStringLiteral("MTN Money"), QStringLiteral("Orange Money"),
                                  QStringLiteral("Moov Money"), QStringLiteral("Virement")}));
    auto *nom = EcranReferentiels::zone(dialogue, "nom");
    EXPECT_EQ(nom->maxLength(), 50);
    // The name has the focus on opening, so typing can start without a click.
    EXPECT_EQ(dialogue->focusWidget(), nom);

    // A name typed beforehand shows that the chip replaces the content instead of adding to it.
    EcranMoyens::saisir(dialogue, "nom", QStringLiteral("Cheque"));
    EcranMoyens::cliquer(dialogue->findChildren<QPushButton *>(QStringLiteral("puce"))[2]);
    EXPECT_EQ(nom->text(), QStringLiteral("Orange Money"));
    EcranMoyens::presser(dialogue, "enregistrer");

    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].type(), QStringLiteral("moyen_paiement.creer"));
    // The user enters only a name. The code comes from it, in lower case with a hyphen for the
    // space, and the order is 2, one past the single existing method at 1.
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"code":"orange-money","nom":"Orange Money","ordre":2})"));
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_EQ(EcranMoyens::sousTitre(ecran.lignes()[1]), QStringLiteral("orange-money"));
}

TEST(MoyensPaiementPage, UnMoyenIndispensableSeRenomme)
{
    EcranMoyens ecran;
    ecran.moyen("especes", "Especes", 1);
    ecran.ouvrir();
    // A click on the row itself, away from its controls, opens the rename dialog.
    EcranMoyens::cliquer(ecran.lignes()[0]);
    QDialog *dialogue = ecran.dialogue("dialogueMoyen");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Renommer"));
    // Quick choices belong to creation; a rename offers none.
    EXPECT_EQ(dialogue->findChild<QWidget *>(QStringLiteral("choixRapide")), nullptr);
    EXPECT_EQ(EcranMoyens::champ(dialogue, "nom"), QStringLiteral("Especes"));

    EcranMoyens::saisir(dialogue, "nom", QStringLiteral("Cash"));
    EcranMoyens::presser(dialogue, "enregistrer");
    // The code identifies the method and stays especes even though the name becomes Cash. Only the
    // name is listed among the changed fields.
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"code":"especes","champs":{"nom":"Cash"}})"));
    EXPECT_EQ(EcranMoyens::titre(ecran.lignes()[0]), QStringLiteral("Cash"));
}

TEST(MoyensPaiementPage, SupprimerUnMoyenApresConfirmation)
{
    EcranMoyens ecran;
    ecran.moyen("especes", "Especes", 1);
    ecran.moyen("wave", "Wave", 2);
    ecran.ouvrir();
    // The press only opens the confirmation; the operation is expected after the answer.
    EcranMoyens::cliquer(EcranMoyens::controle<QToolButton>(ecran.lignes()[1], "supprimer"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Supprimer ce moyen ?"));
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Impossible s'il a déjà servi : désactivez-le plutôt."));
    EXPECT_EQ(confirmation->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Supprimer"));
    ecran.repondre(true);

    // The deletion continues from the event loop after the dialog is gone, so the outbox is polled
    // before its first entry is read.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.operations().size() == 1; }));
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"code":"wave"})"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Moyen supprimé."));
    EXPECT_EQ(ecran.lignes().size(), 1u);
}

// Follows one created method from the queue to its confirmation. The seeded method never went
// through the outbox, so its row serves as the unmarked witness.
TEST(MoyensPaiementPage, LaPastilleMarqueLeMoyenCreeJusquALaConfirmation)
{
    EcranMoyens ecran;
    ecran.moyen("especes", "Especes", 1);
    ecran.ouvrir();
    EcranMoyens::cliquer(ecran.trouver<QToolButton>(QStringLiteral("nouveau")));
    QDialog *dialogue = ecran.dialogue("dialogueMoyen");
    ASSERT_NE(dialogue, nullptr);
    EcranMoyens::saisir(dialogue, "nom", QStringLiteral("Wave"));
    EcranMoyens::presser(dialogue, "enregistrer");

    // Especes has order 1 and the new method comes after it, so index 1 is the pending one.
    auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_FALSE(EcranMoyens::enAttente(lignes[0]));
    EXPECT_TRUE(EcranMoyens::enAttente(lignes[1]));
    // The badge takes the icon's place.
    EXPECT_TRUE(lignes[1]->icone()->isHidden());

    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.operations()[0].etat(), QStringLiteral("confirme"));
    // The rows are fetched again, as the earlier pointers describe the page before the
    // confirmation. The badge must be gone and the icon back in its place.
    lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_FALSE(EcranMoyens::enAttente(lignes[1]));
    EXPECT_FALSE(lignes[1]->icone()->isHidden());
}

} // namespace
