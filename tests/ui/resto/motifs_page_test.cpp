/*
 * Drives the page of cancellation reasons through its widgets: the list, the switch on each row,
 * the dialog that creates or edits a reason, and deletion. Tests put rows in the local database,
 * open the page and click, then compare what is shown with the stored rows and the queue of
 * operations waiting to be sent. An accepted change shows on the page and adds one operation; a
 * refused one adds none and explains itself in a red bar. List positions follow the page's order,
 * not the order of insertion.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/interrupteur.h"
#include "ui/resto/motifs_page.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct EcranMotifs : EcranReferentiels
{
    // The right is granted before any page exists, so each test starts as a user allowed to manage
    // reasons. The refusal test takes it away later.
    EcranMotifs() { accorder({droits::resto_motifs_annulation_manage}); }

    void motif(const char *uuid, const char *code, const char *libelle, std::optional<qint64> ordre, bool actif = true)
    {
        // With ordre left at nullopt the row has no rank, which the page sorts ahead of ranked
        // rows.
        db().inserer(db().motifsAnnulationLocaux(),
                     MotifsAnnulationLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(code),
                                                             QString::fromUtf8(libelle), {.actif = actif, .ordre = ordre}));
    }
    std::optional<MotifAnnulationLocal> stocke(const char *uuid)
    {
        return db().motifsAnnulationLocaux().trouver(QString::fromUtf8(uuid));
    }
    void ouvrir() { afficher(new MotifsPage(banc.controleur())); }
    QStringList titres() const
    {
        // The titles are read again from the rows on each call, so a test can call this after a
        // change and see the list as it now stands.
        QStringList textes;
        for (LigneCompte *ligne : lignes())
            textes << titre(ligne);
        return textes;
    }
    // Whether a dialog of that name is shown now, without waiting for one.
    bool ouvert(const char *nom) const
    {
        for (QDialog *dialogue : fenetre.findChildren<QDialog *>(QLatin1StringView(nom)))
            if (dialogue->isVisible())
                return true;
        return false;
    }
    // The index is the row's place on the page. After a change that reorders or removes rows, the
    // same index can mean another reason.
    Interrupteur *bascule(size_t indice) const { return controle<Interrupteur>(lignes().at(indice), "actif"); }
};

TEST(MotifsPage, LesMotifsSansRangDAbordChacunAvecSonCodeSonInterrupteurEtSaCorbeille)
{
    EcranMotifs ecran;
    // The page is opened on an empty table and the rows come afterwards, so the list has to follow
    // the database without being reopened.
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun motif."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau motif"));

    ecran.motif("m-cli", "client", "Client parti", 2);
    ecran.motif("m-zz", "ferme", "Zone fermée", 1, false);
    ecran.motif("m-aut", "autre", "Autre", std::nullopt);
    // Inserted with ranks 2, 1 and none, the rows show as none, 1, 2: "Autre", then "Zone fermée",
    // then "Client parti". Titles alone could not come out this way by alphabet or insertion
    // order.
    ASSERT_EQ(ecran.titres(), (QStringList{"Autre", "Zone fermée", "Client parti"}));
    const auto lignes = ecran.lignes();
    EXPECT_EQ(EcranMotifs::sousTitre(lignes[1]), QStringLiteral("ferme"));
    // Switched off, it stays on the page.
    EXPECT_FALSE(ecran.bascule(1)->isChecked());
    EXPECT_TRUE(ecran.bascule(0)->isChecked());
    EXPECT_EQ(EcranMotifs::controle<QToolButton>(lignes[2], "supprimer")->toolTip(), QStringLiteral("Supprimer"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Motifs d'annulation"));
}

TEST(MotifsPage, LInterrupteurSuitLaValeurStockeeMemeRefusee)
{
    EcranMotifs ecran;
    ecran.motif("m-1", "froid", "Plat froid", std::nullopt);
    ecran.ouvrir();

    EcranMotifs::cliquer(ecran.bascule(0));
    ASSERT_EQ(ecran.operations().size(), 1u);
    // Only the field that changed travels, beside the uuid. The code and the label stay out of the
    // payload.
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"uuid":"m-1","champs":{"actif":false}})"));
    EXPECT_FALSE(ecran.bascule(0)->isChecked());
    // The row is marked as waiting because its operation is still in the queue.
    EXPECT_TRUE(EcranMotifs::enAttente(ecran.lignes()[0]));
    // No success text: nothing shown.
    EXPECT_EQ(ecran.snack(), nullptr);

    // The right disappears while the page is open and the switch can still be clicked, so the
    // refusal has to come at the moment of the change. The stored value is already false from the
    // first click; a second click asks for true, is refused, and the switch must show false again.
    // The queue keeps its single operation.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    EcranMotifs::cliquer(ecran.bascule(0));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_FALSE(ecran.bascule(0)->isChecked());
    EXPECT_FALSE(ecran.stocke("m-1")->actif());
    EXPECT_EQ(ecran.operations().size(), 1u);
}

// The dialog used to close before the save: a refused code lost the typing.
TEST(MotifsPage, UnNouveauMotifRefuseGardeLeDialogueEtCeQuiAEteTape)
{
    EcranMotifs ecran;
    ecran.motif("m-1", "froid", "Plat froid", std::nullopt);
    ecran.ouvrir();
    EcranMotifs::cliquer(ecran.trouver<QToolButton>(QStringLiteral("nouveau")));
    QDialog *dialogue = ecran.dialogue("dialogueMotif");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Nouveau motif"));
    EXPECT_TRUE(EcranMotifs::zone(dialogue, "code")->isEnabled());
    EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("enregistrer"))->text(), QStringLiteral("Enregistrer"));

    // The code "froid" already belongs to m-1, so this save is refused although the label is new.
    EcranMotifs::saisir(dialogue, "code", QStringLiteral("froid"));
    EcranMotifs::saisir(dialogue, "libelle", QStringLiteral("Toujours froid"));
    EcranMotifs::presser(dialogue, "enregistrer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Ce code de motif existe déjà."));
    EXPECT_TRUE(ecran.snackRouge());
    ASSERT_TRUE(ecran.ouvert("dialogueMotif"));
    EXPECT_EQ(EcranMotifs::champ(dialogue, "code"), QStringLiteral("froid"));
    EXPECT_EQ(EcranMotifs::champ(dialogue, "libelle"), QStringLiteral("Toujours froid"));
    EXPECT_TRUE(ecran.operations().empty());

    // The same dialog is used again, without reopening it: only the code is replaced, and the
    // label kept from the refused attempt becomes the title of the new row.
    EcranMotifs::saisir(dialogue, "code", QStringLiteral(" tiede "));
    EcranMotifs::presser(dialogue, "enregistrer");
    ASSERT_TRUE(attendreQue([&] { return !ecran.ouvert("dialogueMotif"); }, "le dialogue fermé"));
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].type(), QStringLiteral("motif.creer"));
    EXPECT_EQ(ecran.titres(), (QStringList{"Plat froid", "Toujours froid"}));
}

TEST(MotifsPage, ModifierNeChangeQueLeLibelleEtUnLibelleInchangeNEnvoieRien)
{
    EcranMotifs ecran;
    ecran.motif("m-1", "froid", "Plat froid", std::nullopt);
    ecran.ouvrir();
    EcranMotifs::cliquer(ecran.lignes()[0]);
    QDialog *dialogue = ecran.dialogue("dialogueMotif");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Modifier le motif"));
    EXPECT_EQ(EcranMotifs::champ(dialogue, "code"), QStringLiteral("froid"));
    // The code is shown but locked once the reason exists, so an edit can only send the label.
    EXPECT_FALSE(EcranMotifs::zone(dialogue, "code")->isEnabled());
    EXPECT_EQ(EcranMotifs::champ(dialogue, "libelle"), QStringLiteral("Plat froid"));
    // Nothing was typed before this save. The dialog closes as on success, yet no operation is
    // queued and no message appears.
    EcranMotifs::presser(dialogue, "enregistrer");
    ASSERT_TRUE(attendreQue([&] { return !ecran.ouvert("dialogueMotif"); }, "le dialogue fermé"));
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.snack(), nullptr);

    // The first dialog has closed, so its pointer must not be used again. A second click on the
    // row opens another one, which is looked up afresh.
    EcranMotifs::cliquer(ecran.lignes()[0]);
    dialogue = ecran.dialogue("dialogueMotif");
    ASSERT_NE(dialogue, nullptr);
    // Three spaces count as an empty label, so the save is refused and the dialog stays open for
    // the next attempt.
    EcranMotifs::saisir(dialogue, "libelle", QStringLiteral("   "));
    EcranMotifs::presser(dialogue, "enregistrer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Le libellé est obligatoire (150 caractères maximum)."));
    ASSERT_TRUE(ecran.ouvert("dialogueMotif"));
    // Typed keys are ASCII only: the accent goes in whole.
    EcranMotifs::zone(dialogue, "libelle")->setText(QStringLiteral("Plat tiède"));
    EcranMotifs::presser(dialogue, "enregistrer");
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"uuid":"m-1","champs":{"libelle":"Plat tiède"}})"));
    EXPECT_EQ(ecran.titres(), QStringList{"Plat tiède"});
}

TEST(MotifsPage, SupprimerDemandeConfirmationEtUnMotifUtiliseResteAvecLeRefus)
{
    EcranMotifs ecran;
    ecran.motif("m-1", "froid", "Plat froid", std::nullopt);
    ecran.motif("m-2", "parti", "Client parti", 1);
    // This credit note carries m-1 as its reason, which makes "Plat froid" a reason in use.
    // Nothing points to m-2, so that one can go.
    ecran.db().inserer(ecran.db().avoirsRestoLocaux(),
                       AvoirsRestoLocauxCompanion::insert(QStringLiteral("a-1"), QStringLiteral("l-1"), 500,
                                                          QStringLiteral("m-1")));
    ecran.ouvrir();
    // One deletion attempt: which row to click, what to answer, and what must remain. The line is
    // a position in the list at the time the case runs.
    struct Cas
    {
        const char *nom;
        size_t ligne;
        bool confirme;
        // The red bar's text, empty when none.
        const char *refus;
        QStringList restants;
    };
    // The cases share one screen and run in order, so each starts from the list the previous one
    // left. "Plat froid" has no rank and sits at 0, "Client parti" has rank 1 and sits at 1. The
    // case that really deletes comes last, because the earlier ones need both rows.
    const std::vector<Cas> cas = {
        {"annulé", 1, false, "", {"Plat froid", "Client parti"}},
        {"utilisé par un avoir", 0, true,
         "Ce motif est déjà utilisé par une annulation et ne peut pas être supprimé. Désactivez-le à la place.",
         {"Plat froid", "Client parti"}},
        {"libre", 1, true, "", {"Plat froid"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranMotifs::cliquer(EcranMotifs::controle<QToolButton>(ecran.lignes().at(c.ligne), "supprimer"));
        QDialog *confirmation = ecran.dialogue("confirmation");
        ASSERT_NE(confirmation, nullptr);
        EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
                  QStringLiteral("Supprimer le motif ?"));
        EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
                  QStringLiteral("Un motif déjà utilisé ne peut pas être supprimé : désactivez-le."));
        ecran.repondre(c.confirme);
        ASSERT_TRUE(attendreQue([&] { return !ecran.ouvert("confirmation"); }, "la confirmation fermée"));
        // The first character tells an empty text from a real one, so cases without a refusal skip
        // the wait. Where one is expected it is waited for, since the bar may come after the
        // confirmation has closed.
        if (*c.refus) {
            ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QString::fromUtf8(c.refus); }, "le refus"));
        }
        EXPECT_EQ(ecran.titres(), c.restants);
    }
    // Over the three cases only the accepted deletion of m-2 is queued. Neither the cancelled one
    // nor the refused one leaves an operation behind.
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"uuid":"m-2"})"));
}

} // namespace
