/*
 * Runs the families page against a local database and the queue of operations meant for the
 * server. An accepted creation, renaming or deletion shows in the list at once and leaves one
 * operation in the queue; a refusal shows a red message and leaves both as they were. Rows are
 * reached by index, which relies on the list being sorted by name: a family added or removed
 * shifts the ones after it. Outcomes that come later are awaited before being checked.
 */
#include "tests/ui/familles/ecran_catalogue.h"

#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "ui/catalogue_commun/catalogue_commun_page.h"
#include "ui/familles/familles_page.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Short names for the rights the tests grant. With consultation alone the page still opens, which
// lets a test reach the refusal of a renaming.
const QString edition = droits::products_famille_edit;
const QString consultation = droits::products_familles;
const QString suppression = droits::products_famille_delete;

struct EcranFamilles : EcranCatalogue
{
    explicit EcranFamilles(const QStringList &droits = {edition, consultation, suppression})
        : EcranCatalogue(droits)
    {
    }
    // Kept apart from the constructor so that a test chooses whether rows are written before the
    // page is shown or while it is open.
    void ouvrir() { afficher(new FamillesPage(banc.controleur())); }
    // Read from the displayed rows, not from the table, so comparing it checks both the content
    // and the order on screen.
    std::vector<QString> titres() const
    {
        std::vector<QString> resultat;
        for (LigneCompte *ligne : lignes())
            resultat.push_back(titre(ligne));
        return resultat;
    }
    // Callers check the result before using it, as the dialog may not have opened.
    QDialog *nouvelle()
    {
        cliquer(trouver<QToolButton>(QStringLiteral("nouveau")));
        return dialogue("dialogueFamille");
    }
    // The index applies to the rows as displayed at the time of the call, so it has to be worked
    // out again after a deletion.
    void supprimer(size_t indice, bool confirmer)
    {
        cliquer(controle<QToolButton>(lignes()[indice], "supprimer"));
        repondre(confirmer);
    }
};

QString titreDialogue(QDialog *dialogue)
{
    return dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text();
}

} // namespace

// The page is opened on an empty table and the families are written afterwards: the list has to
// follow the table without being reopened.
TEST(FamillesPage, toutesLesFamillesParNomSuiventLaTable)
{
    EcranFamilles ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune famille.\nCliquez sur + pour en créer (Plats, Boissons...)."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouvelle famille"));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("listeCourante"))->text(), QStringLiteral("Liste courante"));

    ecran.famille("f-1", "Plats");
    ecran.famille("f-2", "Boissons", "in");
    ecran.famille("f-3", "Desserts");
    // Inserted as Plats, Boissons, Desserts and shown by name. Boissons has the status "in" and is
    // listed all the same.
    EXPECT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("Boissons"), QStringLiteral("Desserts"),
                                                    QStringLiteral("Plats")}));
    LigneCompte *ligne = ecran.lignes().front();
    // Compared pixel by pixel with the same shape drawn at the same size and colour.
    EXPECT_EQ(ligne->icone()->pixmap().toImage(),
              icones::dessin(icones::Forme::categorie, 24, QColor(couleurs::marine)).toImage());
    // Rows written straight to the table have no operation in the queue, so they do not show as
    // waiting.
    EXPECT_FALSE(EcranFamilles::enAttente(ligne));
    EXPECT_EQ(EcranFamilles::controle<QToolButton>(ligne, "supprimer")->toolTip(), QStringLiteral("Supprimer"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide")), nullptr);
}

TEST(FamillesPage, uneNouvelleFamilleAttendLeServeurAvecSaPastille)
{
    EcranFamilles ecran;
    ecran.famille("f-1", "Boissons");
    ecran.ouvrir();
    QDialog *saisie = ecran.nouvelle();
    ASSERT_NE(saisie, nullptr);
    EXPECT_EQ(titreDialogue(saisie), QStringLiteral("Nouvelle famille"));
    EXPECT_EQ(EcranFamilles::champ(saisie, "nom"), QString());
    // The name field has the focus on opening, so typing can start without a click.
    EXPECT_EQ(saisie->focusWidget(), static_cast<QWidget *>(EcranFamilles::zone(saisie, "nom")));
    // The blanks around the name must be gone from the queued operation, which carries "Plats".
    EcranFamilles::saisir(saisie, "nom", QStringLiteral("  Plats  "));
    EcranFamilles::presser(saisie, "enregistrer");

    ASSERT_EQ(ecran.operations().size(), 1u);
    const auto payload = ecran.payload(ecran.operations().front());
    EXPECT_EQ(ecran.operations().front().type(), QStringLiteral("famille.creer"));
    EXPECT_EQ(payload["nom"], "Plats");
    // A creation that goes through shows no message; the mark on the row is what tells that it is
    // waiting.
    EXPECT_EQ(ecran.snack(), nullptr);
    ASSERT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("Boissons"), QStringLiteral("Plats")}));
    // "Plats" sorts after "Boissons", so the new family is row 1, and the older one must not be
    // marked along with it.
    EXPECT_FALSE(EcranFamilles::enAttente(ecran.lignes()[0]));
    EXPECT_TRUE(EcranFamilles::enAttente(ecran.lignes()[1]));
    // The waiting mark takes the place of the usual icon.
    EXPECT_TRUE(ecran.lignes()[1]->icone()->isHidden());

    ecran.confirmerEnvoi();
    // The mark goes some time after the sending is confirmed, hence the wait. The row is fetched
    // again on each try, since a refreshed list may have replaced its widget.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !EcranFamilles::enAttente(ecran.lignes()[1]); }));
    EXPECT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("Boissons"), QStringLiteral("Plats")}));
}

// Each case renames "Boissons" while "Plats" also exists. Names are compared without regard to
// case, but a family does not clash with itself: "BOISSONS" is accepted, "plats" is refused.
TEST(FamillesPage, renommerPartDuNomActuelEtUnRefusSAfficheEnRouge)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QString nouveau;
        // The refusal shown; none when the name goes.
        std::optional<QString> refus;
    };
    const Cas cas[] = {
        {"en capitales", {edition}, QStringLiteral("BOISSONS"), std::nullopt},
        {"le nom d'une autre famille", {edition}, QStringLiteral("plats"),
         QStringLiteral("Une famille porte déjà ce nom.")},
        {"un nom de blancs", {edition}, QStringLiteral("   "), QStringLiteral("Le nom est obligatoire.")},
        {"sans le droit de renommer", {consultation}, QStringLiteral("Jus"),
         QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The rights belong to the case, so each one needs its own session.
        EcranFamilles ecran(c.droits);
        ecran.famille("f-1", "Boissons");
        ecran.famille("f-2", "Plats");
        ecran.ouvrir();
        // The dialog opens even without the right to rename; the refusal comes when saving.
        EcranFamilles::cliquer(ecran.lignes()[0]);
        QDialog *saisie = ecran.dialogue("dialogueFamille");
        ASSERT_NE(saisie, nullptr);
        EXPECT_EQ(titreDialogue(saisie), QStringLiteral("Renommer la famille"));
        EXPECT_EQ(EcranFamilles::champ(saisie, "nom"), QStringLiteral("Boissons"));
        EcranFamilles::saisir(saisie, "nom", c.nouveau);
        EcranFamilles::presser(saisie, "enregistrer");

        // A refusal must leave no trace: an empty queue and the old names still on screen.
        if (c.refus) {
            EXPECT_EQ(ecran.texteSnack(), *c.refus);
            EXPECT_TRUE(ecran.snackRouge());
            EXPECT_TRUE(ecran.operations().empty());
            EXPECT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("Boissons"), QStringLiteral("Plats")}));
        } else {
            ASSERT_EQ(ecran.operations().size(), 1u);
            // The operation names the family and only the field that changed.
            EXPECT_EQ(ecran.operations().front().payload(),
                      QStringLiteral(R"({"uuid":"f-1","champs":{"nom":"BOISSONS"}})"));
            // The new name shows before any answer from the server, with the row marked as
            // waiting.
            EXPECT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("BOISSONS"), QStringLiteral("Plats")}));
            EXPECT_TRUE(EcranFamilles::enAttente(ecran.lignes()[0]));
        }
    }
}

// A changed name is typed first, so that cancelling has something to discard.
TEST(FamillesPage, annulerLaSaisieNeChangeRien)
{
    EcranFamilles ecran;
    ecran.famille("f-1", "Boissons");
    ecran.ouvrir();
    EcranFamilles::cliquer(ecran.lignes()[0]);
    QDialog *saisie = ecran.dialogue("dialogueFamille");
    ASSERT_NE(saisie, nullptr);
    EcranFamilles::saisir(saisie, "nom", QStringLiteral("Jus"));
    EcranFamilles::presser(saisie, "annuler");
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.snack(), nullptr);
    EXPECT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("Boissons")}));
}

TEST(FamillesPage, supprimerDemandeConfirmationEtNeRetireQuUneFamilleVide)
{
    EcranFamilles ecran;
    ecran.famille("f-1", "Boissons");
    ecran.famille("f-2", "Plats");
    // The product's status is "in", and it still counts: its family is not considered empty.
    ecran.produit("p-1", {.familleUuid = QStringLiteral("f-2"), .statut = QStringLiteral("in")});
    ecran.ouvrir();

    // Done step by step here, not through supprimer(), because the wording of the confirmation is
    // checked before answering.
    EcranFamilles::cliquer(EcranFamilles::controle<QToolButton>(ecran.lignes()[0], "supprimer"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(titreDialogue(confirmation), QStringLiteral("Supprimer la famille ?"));
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("« Boissons » sera supprimée (elle doit être vide)."));
    EXPECT_EQ(confirmation->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Supprimer"));
    ecran.repondre(false);
    // Deletion is carried out some time after the answer, so checking the queue immediately would
    // prove little; the test gives an operation time to appear.
    EXPECT_TRUE(nArrivePas([&] { return !ecran.operations().empty(); }, "une opération en file"));
    EXPECT_TRUE(ecran.operations().empty());

    // Row 1 is "Plats", which holds the product: confirming is not enough to delete it.
    ecran.supprimer(1, true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snack() != nullptr; }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Cette famille contient encore des produits."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.lignes().size(), 2u);

    // Row 0 is "Boissons", which is empty. The wait is on the queue and not on the message, since
    // the one from the refusal may still be showing.
    ecran.supprimer(0, true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.operations().size() == 1; }));
    EXPECT_EQ(ecran.operations().front().payload(), QStringLiteral(R"({"uuid":"f-1"})"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Famille supprimée."));
    EXPECT_FALSE(ecran.snackRouge());
    // The row leaves the list at once, while the operation is still in the queue.
    EXPECT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("Plats")}));
}

TEST(FamillesPage, laListeCouranteSOuvreParDessus)
{
    EcranFamilles ecran;
    ecran.ouvrir();
    EcranFamilles::cliquer(ecran.trouver<QToolButton>(QStringLiteral("listeCourante")));
    // The cast gives null for any other page, so this checks the type of the page on top.
    EXPECT_NE(dynamic_cast<CatalogueCommunPage *>(ecran.sommet()), nullptr);
}
