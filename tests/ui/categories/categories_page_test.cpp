/*
 * Runs the category list and its form on a test screen and checks them through what a user sees
 * and what lands in the queue of operations. EcranCategories stores three families, opens the
 * page, and reaches widgets by object name through the helpers it inherits. A typical test stores
 * categories, clicks or types, then compares the rows, the snack message and the JSON payload of
 * the queued operation. Rows come back in title order, so tests that pick one by index depend on
 * the titles they stored.
 */
#include "tests/ui/familles/ecran_catalogue.h"
#include "tests/support/attendre_que.h"

#include "gestion/droits.h"
#include "ui/categories/categories_page.h"
#include "ui/commun/interrupteur.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Spelt so everywhere: the correctly spelt code grants nothing.
const QString edition = droits::prodducts_categorie_edit;
const QString suppression = droits::products_categorie_delete;
const QString consultation = droits::products_categories;

// Families are stored on construction, but the page is not opened, so a test can add categories
// either before ouvrir() or after it to watch the list refresh. Of the three families, Archives
// has the status "in", which keeps it out of the form's choices.
struct EcranCategories : EcranCatalogue
{
    // The default rights are editing and deleting, without the consultation code; pass another
    // list to test a narrower user.
    explicit EcranCategories(const QStringList &droits = {edition, suppression}) : EcranCatalogue(droits)
    {
        famille("f-1", "Boissons");
        famille("f-2", "Archives", "in");
        famille("f-3", "Alimentation");
    }
    void ouvrir() { afficher(new CategoriesPage(banc.controleur())); }
    QDialog *formulaire() const { return dialogue("formulaireCategorie"); }
    // Clicks the add button, then looks the form up by name. The button must exist, so the edit
    // right is needed here.
    QDialog *nouvelle()
    {
        cliquer(trouver<QToolButton>(QStringLiteral("nouveau")));
        return formulaire();
    }
    static QComboBox *familles(QDialog *formulaire)
    {
        return formulaire->findChild<QComboBox *>(QStringLiteral("famille"));
    }
    // Texts in the order the drop-down shows them, so a comparison checks the sorting as well as
    // the content.
    static QStringList choix(QDialog *formulaire)
    {
        QStringList textes;
        for (int i = 0; i < familles(formulaire)->count(); ++i)
            textes.append(familles(formulaire)->itemText(i));
        return textes;
    }
    // Titles from top to bottom, which lets a test check the order and the number of rows in one
    // comparison.
    std::vector<QString> titres() const
    {
        std::vector<QString> resultat;
        for (LigneCompte *ligne : lignes())
            resultat.push_back(titre(ligne));
        return resultat;
    }
};

QString titreDialogue(QDialog *dialogue)
{
    return dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text();
}

// Compares rendered pixels, not a stored colour. The shape and the size of 24 must therefore match
// what the row draws: a change to either makes this false even when the colour is right.
bool memeIcone(LigneCompte *ligne, QRgb couleur)
{
    return ligne->icone()->pixmap().toImage() ==
           icones::dessin(icones::Forme::etiquette, 24, QColor(couleur)).toImage();
}

} // namespace

// The page is opened empty and the categories arrive afterwards, so the rows checked here come
// from the list refreshing itself.
TEST(CategoriesPage, chaqueLigneMontreSonEtatSonCodeEtSaFamille)
{
    EcranCategories ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune catégorie. Une catégorie range des produits dans une famille."));
    EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("bandeauSynchro")), nullptr);
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->text(), QStringLiteral("Catégorie"));

    ecran.categorie("c-1", "Sodas", {.code = QStringLiteral("CAT-1"), .familleUuid = QStringLiteral("f-1")});
    ecran.categorie("c-2", "Jus");
    // Pulled from the server with a family the workstation does not have.
    ecran.categorie("c-3", "Vins", {.code = QStringLiteral("CAT-3"), .familleUuid = QStringLiteral("f-9"),
                                    .statut = QStringLiteral("in")});
    // With a code but no family, the subtitle is the code alone, with no separator after it.
    ecran.categorie("c-4", "Conserves", {.code = QStringLiteral("CAT-4")});

    // Stored as Sodas, Jus, Vins, Conserves and shown by title. The indexes used below follow this
    // order: 0 Conserves, 1 Jus, 2 Sodas, 3 Vins.
    ASSERT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("Conserves"), QStringLiteral("Jus"),
                                                    QStringLiteral("Sodas"), QStringLiteral("Vins")}));
    const auto lignes = ecran.lignes();
    EXPECT_EQ(EcranCategories::sousTitre(lignes[0]), QStringLiteral("CAT-4"));
    // Jus has neither code nor family, and the missing code is replaced by a waiting text.
    EXPECT_EQ(EcranCategories::sousTitre(lignes[1]), QStringLiteral("Code en attente"));
    EXPECT_EQ(EcranCategories::sousTitre(lignes[2]), QStringLiteral("CAT-1  -  Boissons"));
    // The uuid f-9 matches no stored family, so the generic word stands in for the name and the
    // row is still shown.
    EXPECT_EQ(EcranCategories::sousTitre(lignes[3]), QStringLiteral("CAT-3  -  Famille"));
    // The icon colour follows the category's own status: green for Sodas, grey for Vins, which was
    // stored as "in".
    EXPECT_TRUE(memeIcone(lignes[2], couleurs::vert));
    EXPECT_TRUE(memeIcone(lignes[3], couleurs::gris));
    EXPECT_EQ(EcranCategories::controle<QToolButton>(lignes[0], "supprimer")->toolTip(), QStringLiteral("Supprimer"));
    EXPECT_FALSE(EcranCategories::enAttente(lignes[0]));

    // A family renamed shows at the next change of the list.
    ecran.db().mettreAJour(ecran.db().famillesLocales(), FamillesLocalesCompanion{.nom = QStringLiteral("Sans alcool")},
                           ecran.db().famillesLocales().uuid().egal(QStringLiteral("f-1")));
    ecran.categorie("c-5", "Eaux");
    // The rows are read again because Eaux has moved them: Conserves, Eaux, Jus, Sodas. Sodas is
    // now at index 3, where it was at 2.
    EXPECT_EQ(EcranCategories::sousTitre(ecran.lignes()[3]), QStringLiteral("CAT-1  -  Sans alcool"));
}

TEST(CategoriesPage, lesDroitsDecidentDuBoutonDAjoutDesLignesEtDeLaSuppression)
{
    // The two booleans are the expected results. In the table below, outside the struct, the same
    // names mean the right codes declared at the top.
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool edition;
        bool suppression;
    };
    // The second row holds the well spelt edit code and the consultation code, and still expects
    // neither add button nor form. Its delete right keeps working, which shows that the two rights
    // are judged separately.
    const Cas cas[] = {
        {"les deux droits", {edition, suppression}, true, true},
        {"le code d'edition bien orthographie", {QStringLiteral("products.categorie_edit"), consultation, suppression},
         false, true},
        {"l'edition seule", {edition}, true, false},
        {"aucun droit", {}, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case, so that neither rights nor open dialogs carry over to the
        // next one.
        EcranCategories ecran(c.droits);
        ecran.categorie("c-1", "Sodas");
        ecran.ouvrir();
        EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau")) != nullptr, c.edition);
        ASSERT_EQ(ecran.lignes().size(), 1u);
        EXPECT_EQ(EcranCategories::controle<QToolButton>(ecran.lignes()[0], "supprimer") != nullptr, c.suppression);
        // The row is shown whatever the rights; what the edit right decides is whether a click on
        // it opens the form.
        EcranCategories::cliquer(ecran.lignes()[0]);
        ASSERT_TRUE(attendreQue([&] {
            const auto ouverts = ecran.fenetre.findChildren<QDialog *>(QStringLiteral("formulaireCategorie"));
            // Visibility is tested, not mere presence, because findChildren also returns hidden
            // dialogs.
            return std::ranges::any_of(ouverts, [](QDialog *d) { return d->isVisible(); }) == c.edition;
        }, "le formulaire de la catégorie"));
        const auto ouverts = ecran.fenetre.findChildren<QDialog *>(QStringLiteral("formulaireCategorie"));
        EXPECT_EQ(std::ranges::any_of(ouverts, [](QDialog *d) { return d->isVisible(); }), c.edition);
    }
}

TEST(CategoriesPage, uneNouvelleCategorieSeRangeDansUneFamilleActive)
{
    EcranCategories ecran;
    ecran.ouvrir();
    QDialog *formulaire = ecran.nouvelle();
    ASSERT_NE(formulaire, nullptr);
    EXPECT_EQ(titreDialogue(formulaire), QStringLiteral("Nouvelle catégorie"));
    EXPECT_EQ(EcranCategories::champ(formulaire, "libelle"), QString());
    EXPECT_EQ(EcranCategories::champ(formulaire, "description"), QString());
    EXPECT_EQ(formulaire->focusWidget(), static_cast<QWidget *>(EcranCategories::zone(formulaire, "libelle")));
    // "Aucune famille" comes first, then the active families by name. Archives is left out because
    // it is inactive.
    EXPECT_EQ(EcranCategories::choix(formulaire),
              QStringList({QStringLiteral("Aucune famille"), QStringLiteral("Alimentation"), QStringLiteral("Boissons")}));
    EXPECT_EQ(EcranCategories::familles(formulaire)->currentIndex(), 0);
    // The active switch belongs to modification; a new category has none.
    EXPECT_EQ(formulaire->findChild<Interrupteur *>(QStringLiteral("actif")), nullptr);

    // The spaces around the label are trimmed before sending, and a description made of spaces
    // only is sent as null, not as an empty text.
    EcranCategories::saisir(formulaire, "libelle", QStringLiteral(" Sodas "));
    EcranCategories::saisir(formulaire, "description", QStringLiteral("  "));
    // Starting from index 0, the first press reaches Alimentation and the second Boissons, hence
    // f-1 in the payload.
    QTest::keyClick(EcranCategories::familles(formulaire), Qt::Key_Down);
    QTest::keyClick(EcranCategories::familles(formulaire), Qt::Key_Down);
    EcranCategories::presser(formulaire, "enregistrer");

    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations().front().type(), QStringLiteral("categorie.creer"));
    auto payload = ecran.payload(ecran.operations().front());
    // The test cannot know the new uuid in advance, so it is removed before the comparison.
    // Comparing the dumped text also fixes the order of the keys.
    payload.erase("uuid");
    EXPECT_EQ(payload.dump(), R"({"libelle":"Sodas","description":null,"famille_uuid":"f-1"})");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Catégorie enregistrée"));
    EXPECT_FALSE(ecran.snackRouge());
    ASSERT_EQ(ecran.lignes().size(), 1u);
    LigneCompte *ligne = ecran.lignes().front();
    // The new category is listed before the sending is confirmed: it has its family already, but
    // no code yet.
    EXPECT_EQ(EcranCategories::sousTitre(ligne), QStringLiteral("Code en attente  -  Boissons"));
    // Beside the title, the icon kept.
    EXPECT_TRUE(EcranCategories::enAttente(ligne));
    EXPECT_TRUE(ligne->icone()->isVisible());

    // Confirming the sending is what clears the waiting mark. The row may be refreshed a little
    // later, so the test waits and reads the rows anew on each try.
    ecran.confirmerEnvoi();
    ASSERT_TRUE(BancSession::attendreQue([&] { return !EcranCategories::enAttente(ecran.lignes().front()); }));
}

TEST(CategoriesPage, unLibelleTropLongEstRefuseEnRougeSansRienEnvoyer)
{
    EcranCategories ecran;
    ecran.ouvrir();
    QDialog *formulaire = ecran.nouvelle();
    ASSERT_NE(formulaire, nullptr);
    // One character more than the 190 the message allows.
    EcranCategories::saisir(formulaire, "libelle", QString(191, QLatin1Char('a')));
    EcranCategories::presser(formulaire, "enregistrer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Le libellé est trop long (190 caractères)."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_TRUE(ecran.lignes().empty());
}

TEST(CategoriesPage, leFormulaireDeModificationNEnvoieQueCeQuiChange)
{
    // One change made in the form, and the exact fields expected in the queue for it.
    struct Cas
    {
        const char *nom;
        // The category's family.
        const char *famille;
        // Receives the open form, already filled with the stored values.
        std::function<void(QDialog *)> saisie;
        // "champs" of the payload; none when nothing may be queued.
        std::optional<nlohmann::ordered_json> champs;
    };
    // The "desactivee" case touches the switch alone, so its payload holds the status "in" and
    // neither label, description nor family.
    const Cas cas[] = {
        {"rien de touche", "f-1", [](QDialog *) {}, std::nullopt},
        {"desactivee", "f-1",
         [](QDialog *f) { EcranCategories::cliquer(f->findChild<Interrupteur *>(QStringLiteral("actif"))); },
         nlohmann::ordered_json{{"statut", "in"}}},
        {"description effacee et famille changee", "f-1",
         [](QDialog *f) {
             // An erased description is sent as null. The Up key then moves from Boissons at index
             // 2 to Alimentation at index 1, which is f-3.
             EcranCategories::saisir(f, "description", QString());
             QTest::keyClick(EcranCategories::familles(f), Qt::Key_Up);
         },
         nlohmann::ordered_json{{"description", nullptr}, {"famille_uuid", "f-3"}}},
        // The list cannot show it, and leaves it alone.
        {"famille inactive non touchee", "f-2", [](QDialog *) {}, std::nullopt},
        {"famille inactive retiree", "f-2",
         [](QDialog *f) {
             // The box opens on "Aucune famille" at index 0, goes down to 1 and back to 0. It ends
             // up showing the same text as before, but the user has now chosen it, so the family
             // is removed with a null. The untouched case above sends nothing.
             QTest::keyClick(EcranCategories::familles(f), Qt::Key_Down);
             QTest::keyClick(EcranCategories::familles(f), Qt::Key_Up);
         },
         nlohmann::ordered_json{{"famille_uuid", nullptr}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCategories ecran;
        ecran.categorie("c-1", "Sodas",
                        {.code = QStringLiteral("CAT-1"), .description = QStringLiteral("Froids"),
                         .familleUuid = QString::fromUtf8(c.famille)});
        ecran.ouvrir();
        EcranCategories::cliquer(ecran.lignes()[0]);
        QDialog *formulaire = ecran.formulaire();
        ASSERT_NE(formulaire, nullptr);
        EXPECT_EQ(titreDialogue(formulaire), QStringLiteral("Modifier la catégorie"));
        EXPECT_EQ(EcranCategories::champ(formulaire, "libelle"), QStringLiteral("Sodas"));
        EXPECT_EQ(EcranCategories::champ(formulaire, "description"), QStringLiteral("Froids"));
        // The inactive family f-2 is not among the choices, so the box falls back to "Aucune
        // famille" although the category still refers to it.
        EXPECT_EQ(EcranCategories::familles(formulaire)->currentText(),
                  QString::fromUtf8(c.famille) == QStringLiteral("f-1") ? QStringLiteral("Boissons")
                                                                       : QStringLiteral("Aucune famille"));
        EXPECT_TRUE(formulaire->findChild<Interrupteur *>(QStringLiteral("actif"))->isChecked());

        c.saisie(formulaire);
        EcranCategories::presser(formulaire, "enregistrer");

        // The success message appears even when nothing changed and no operation was queued.
        EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Catégorie enregistrée"));
        if (!c.champs) {
            EXPECT_TRUE(ecran.operations().empty());
            continue;
        }
        ASSERT_EQ(ecran.operations().size(), 1u);
        EXPECT_EQ(ecran.operations().front().type(), QStringLiteral("categorie.modifier"));
        // The uuid names the category, and "champs" carries the changed fields and nothing else.
        EXPECT_EQ(ecran.payload(ecran.operations().front()).dump(),
                  nlohmann::ordered_json({{"uuid", "c-1"}, {"champs", *c.champs}}).dump());
        EXPECT_TRUE(EcranCategories::enAttente(ecran.lignes()[0]));
    }
}

TEST(CategoriesPage, supprimerDemandeConfirmationEtRefuseUneCategorieQuiSert)
{
    EcranCategories ecran;
    ecran.categorie("c-1", "Jus");
    ecran.categorie("c-2", "Sodas");
    // The product is inactive, yet it is enough to make Sodas a category in use.
    ecran.produit("p-1", {.statut = QStringLiteral("in"), .categorieUuid = QStringLiteral("c-2")});
    ecran.ouvrir();

    // Index 1 is Sodas, the category in use. The confirmation is asked all the same; the refusal
    // comes after the answer.
    EcranCategories::cliquer(EcranCategories::controle<QToolButton>(ecran.lignes()[1], "supprimer"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(titreDialogue(confirmation), QStringLiteral("Supprimer la catégorie ?"));
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Une catégorie qui contient des produits ne peut pas être supprimée."));
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snack() != nullptr; }));
    EXPECT_EQ(ecran.texteSnack(),
              QStringLiteral("Impossible de supprimer cette catégorie car elle contient des produits."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());

    EcranCategories::cliquer(EcranCategories::controle<QToolButton>(ecran.lignes()[0], "supprimer"));
    ecran.repondre(true);
    // Waits for the operation and not for a snack, since the one from the refusal may still be on
    // screen.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.operations().size() == 1; }));
    EXPECT_EQ(ecran.operations().front().payload(), QStringLiteral(R"({"uuid":"c-1"})"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Catégorie supprimée"));
    // Jus leaves the list as soon as the deletion is queued, without waiting for a confirmed
    // sending.
    EXPECT_EQ(ecran.titres(), std::vector<QString>({QStringLiteral("Sodas")}));
}
