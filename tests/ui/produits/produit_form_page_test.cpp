/*
 * Fills in the product form as a user would and checks the computed prices, the refusals and the
 * operation queued for the server. The fixture stores the VAT rates before a form opens, since the
 * form reads them to build its list. Tests then type through key events, save, and read three
 * places: the field errors, the bar at the bottom and the outbox. Some start from the product list
 * instead of the form, to check that saving leads back to it.
 */
#include "tests/ui/gestion/ecran_gestion.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "ui/listes/liste_produits.h"
#include "ui/produits/produit_form_page.h"
#include "ui/produits/produits_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// A session that may create and edit products and create rates, with a 0 % and an 18 % rate. Its
// helpers find controls by object name on the page on top, and most use them at once, so the name
// must exist there.
struct EcranFormulaire : EcranGestion
{
    EcranFormulaire()
        : EcranGestion({droits::products_create, droits::products_edit,
                        droits::tva_create})
    {
        baseEnXof();
        db().inserer(db().tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("EXO"), 0));
        db().inserer(db().tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("TVA18"), 18));
    }
    // The form as the first route, once it has read what it shows.
    void ouvrir(QWidget *formulaire)
    {
        afficher(formulaire);
        ASSERT_TRUE(formulaireLu());
    }
    bool formulaireLu() const
    {
        // Two steps: the page is on top first, and its inner form appears once the data are read.
        // Waiting for the name alone would let a test look for fields not yet built.
        return BancSession::attendreQue([&] {
            return sommet()->objectName() == QStringLiteral("produitForm")
                   && trouver<QWidget>(QStringLiteral("formulaire")) != nullptr;
        });
    }
    ChampTexte *champ(const char *nom) const { return trouver<ChampTexte>(QString::fromUtf8(nom)); }
    QString texte(const char *nom) const { return champ(nom)->texte(); }
    std::optional<QString> erreur(const char *nom) const { return champ(nom)->erreur(); }
    void saisir(const char *nom, const QString &texte)
    {
        // Real key events make the field react as it does to a user. The old text is selected and
        // erased first, so an empty texte leaves the field empty.
        QLineEdit *ligne = champ(nom)->champ();
        ligne->selectAll();
        QTest::keyClick(ligne, Qt::Key_Backspace);
        QTest::keyClicks(ligne, texte);
    }
    void choisirTva(const QString &libelle)
    {
        auto *liste = trouver<QComboBox>(QStringLiteral("tva"));
        const int index = liste->findText(libelle);
        ASSERT_GE(index, 0);
        liste->setCurrentIndex(index);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand for the code that listens to it.
        Q_EMIT liste->activated(index);
    }
    void enregistrer()
    {
        auto *bouton = trouver<QPushButton>(QStringLiteral("enregistrer"));
        ASSERT_TRUE(attendreCliquable(bouton));
        QTest::mouseClick(bouton, Qt::LeftButton);
    }
    QDialog *dialogue(const char *nom) const
    {
        QDialog *trouve = nullptr;
        BancSession::attendreQue([&] {
            // A closed dialog can remain among the children until it is deleted, so only a visible
            // one counts. The result is null if none shows in time.
            for (QDialog *d : fenetre.findChildren<QDialog *>(QString::fromUtf8(nom)))
                if (d->isVisible())
                    trouve = d;
            return trouve != nullptr;
        });
        return trouve;
    }
};

} // namespace

TEST(ProduitFormPage, LesPrixHorsTaxeSeCalculentDuTauxChoisi)
{
    EcranFormulaire ecran;
    ecran.ouvrir(new ProduitFormPage(ecran.banc.controleur(), std::nullopt));
    // A new product starts on the 18 % rate, not on the 0 % one that is also stored.
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("tva"))->currentText(), QStringLiteral("18 %"));
    struct Cas
    {
        const char *ttc;
        const char *ht;
    };
    // Prices without tax are divided by 1,18 and rounded to whole francs: 1000 gives 847,46 then
    // 847, and 100 gives 84,75 then 85. An empty price counts as 0, while an unreadable one leaves
    // the result empty.
    const Cas cas[] = {{"1000", "847"}, {"1180", "1000"}, {"100", "85"}, {"", "0"}, {"abc", ""}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.ttc);
        ecran.saisir("prixVente", QString::fromUtf8(c.ttc));
        ecran.saisir("prixAchat", QString::fromUtf8(c.ttc));
        EXPECT_EQ(ecran.texte("prixVenteHt"), QString::fromUtf8(c.ht));
        EXPECT_EQ(ecran.texte("prixAchatHt"), QString::fromUtf8(c.ht));
    }
    ecran.saisir("prixVente", QStringLiteral("1180"));
    // The price is not typed again: changing the rate alone must recompute it, and at 0 % both
    // prices are equal.
    ecran.choisirTva(QStringLiteral("Aucune (0 %)"));
    EXPECT_EQ(ecran.texte("prixVenteHt"), QStringLiteral("1180"));
}

TEST(ProduitFormPage, UneSaisieInvalideNEnregistreRien)
{
    EcranFormulaire ecran;
    ecran.ouvrir(new ProduitFormPage(ecran.banc.controleur(), std::nullopt));
    // Each field breaks a rule of its own: the XOF has no decimals, a price cannot be negative, an
    // alert threshold of 0 is refused and a quantity must be a number. The label stays empty on
    // purpose.
    ecran.saisir("prixVente", QStringLiteral("12,5"));
    ecran.saisir("prixAchat", QStringLiteral("-3"));
    ecran.saisir("seuil", QStringLiteral("0"));
    ecran.saisir("stockInitial", QStringLiteral("abc"));
    ecran.enregistrer();
    // All the errors show after a single click, rather than the first one alone.
    EXPECT_EQ(ecran.erreur("libelle"), QStringLiteral("Obligatoire"));
    EXPECT_EQ(ecran.erreur("prixVente"), QStringLiteral("Montant invalide"));
    EXPECT_EQ(ecran.erreur("prixAchat"), QStringLiteral("Montant invalide"));
    EXPECT_EQ(ecran.erreur("seuil"), QStringLiteral("Quantité invalide"));
    EXPECT_EQ(ecran.erreur("stockInitial"), QStringLiteral("Quantité invalide"));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(ProduitFormPage, UnNouveauProduitSEnregistreEnMonnaieDeBase)
{
    EcranFormulaire ecran;
    // Starts from the list so that the form has a page to return to after saving.
    ecran.afficher(new ProduitsPage(ecran.banc.controleur()));
    ASSERT_TRUE(attendreCliquable(ecran.trouver<QWidget>(QStringLiteral("nouveau"))));
    QTest::mouseClick(ecran.trouver<QWidget>(QStringLiteral("nouveau")), Qt::LeftButton);
    ASSERT_TRUE(ecran.formulaireLu());
    ecran.saisir("libelle", QStringLiteral("Savon"));
    // These inputs test the conversions: spaces around the barcode are dropped, a blank purchase
    // price is sent as 0, and an initial stock of 0 is left out of the payload.
    ecran.saisir("codebarre", QStringLiteral(" 42 "));
    ecran.saisir("prixVente", QStringLiteral("1180"));
    ecran.saisir("prixAchat", QStringLiteral("   "));
    ecran.saisir("stockInitial", QStringLiteral("0"));
    ecran.enregistrer();

    ASSERT_EQ(ecran.operations().size(), 1u);
    const Json envoye = ecran.payload(ecran.operations().front());
    EXPECT_EQ(envoye["codebarre"], "42");
    // The rate was never touched: this is the default one, sent by its code and not by its
    // percentage.
    EXPECT_EQ(envoye["tva_code"], "TVA18");
    EXPECT_EQ(envoye["prixdeventettc"], 1180.0);
    EXPECT_EQ(envoye["prixachatttc"], 0.0);
    EXPECT_FALSE(envoye.contains("quantite_initiale"));
    ASSERT_NE(ecran.snack(), nullptr);
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Produit enregistré (envoi automatique dès que possible)."));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.sommet()->objectName() == QStringLiteral("produits"); }));

    // Back on the list: the new product waits for the server, then no more.
    auto *liste = ecran.trouver<QListView>(QStringLiteral("liste"));
    ASSERT_EQ(liste->model()->rowCount(), 1);
    EXPECT_TRUE(liste->model()->index(0, 0).data(ListeProduits::enAttenteRole).toBool());
    ecran.confirmerEnvoi();
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return !liste->model()->index(0, 0).data(ListeProduits::enAttenteRole).toBool(); }));
}

TEST(ProduitFormPage, UnTauxSeCreeDepuisLeFormulaire)
{
    EcranFormulaire ecran;
    ecran.ouvrir(new ProduitFormPage(ecran.banc.controleur(), std::nullopt));
    // This entry of the list is not a rate: choosing it opens the dialog.
    ecran.choisirTva(QStringLiteral("+ Nouveau taux..."));
    QDialog *dialogue = ecran.dialogue("dialogueTaux");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Nouveau taux de TVA"));
    // A refused rate leaves the dialog open with its error.
    for (const char *saisie : {"100,01", "-1", "5,5"}) {
        SCOPED_TRACE(saisie);
        // The name "taux" belongs to the outer field, which carries the error; the keys must go to
        // the line edit inside it. The three inputs are just above 100, below 0, and then valid.
        QLineEdit *taux = dialogue->findChild<QWidget *>(QStringLiteral("taux"))->findChild<QLineEdit *>();
        taux->selectAll();
        QTest::keyClick(taux, Qt::Key_Backspace);
        QTest::keyClicks(taux, QString::fromUtf8(saisie));
        QTest::mouseClick(dialogue->findChild<QPushButton *>(QStringLiteral("ajouter")), Qt::LeftButton);
        // The error is read after a refusal only, since an accepted rate ends the dialog.
        if (QString::fromUtf8(saisie) != QStringLiteral("5,5")) {
            EXPECT_EQ(dialogue->findChild<ChampTexte *>(QStringLiteral("taux"))->erreur(),
                      QStringLiteral("Taux invalide (0 à 100)."));
        }
    }
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.operations().size() == 1; }));
    // The code is built from the rate with two decimals and an underscore, 5,5 giving TVA5_50. The
    // single operation also shows that the two refused inputs queued nothing.
    EXPECT_EQ(ecran.operations().front().payload(), QStringLiteral(R"({"code":"TVA5_50","taux":5.5})"));
    // The new rate is selected in the form without a further choice.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return ecran.trouver<QComboBox>(QStringLiteral("tva"))->currentText() == QStringLiteral("5,5 %"); }));
}

TEST(ProduitFormPage, UnProduitExistantGardeCeQueLeFormulaireNeMontrePas)
{
    EcranFormulaire ecran;
    const QString uuid = QStringLiteral("11111111-1111-4111-8111-111111111111");
    // The product below points to a rate and a category that are both inactive, so the form cannot
    // show either of them. The end of the test checks that saving does not erase them.
    ecran.db().inserer(ecran.db().tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("TVA9"), 9, {.actif = false}));
    ecran.db().inserer(ecran.db().categoriesLocales(),
                       CategoriesLocalesCompanion::insert(QStringLiteral("c-in"), QStringLiteral("Ancienne"),
                                                          {.statut = QStringLiteral("in")}));
    // Stock and threshold are stored in thousandths: 1500 shows as 1,5 and 42000 as 42.
    ecran.db().inserer(ecran.db().produitsLocaux(),
                       ProduitsLocauxCompanion::insert(uuid, QStringLiteral("Riz"),
                                                       {.codebarre = QStringLiteral("42"),
                                                        .tvaCode = QStringLiteral("TVA9"),
                                                        .prixAchatMineur = 2000,
                                                        .prixVenteMineur = 3500,
                                                        .prixAchatHtMineur = 2000,
                                                        .quantiteAlerteMilli = 1500,
                                                        .stockMilli = 42000,
                                                        .categorieUuid = QStringLiteral("c-in")}));
    // Holds the barcode that the first product will try to take.
    ecran.db().inserer(ecran.db().produitsLocaux(),
                       ProduitsLocauxCompanion::insert(QStringLiteral("p-2"), QStringLiteral("Sel"),
                                                       {.codebarre = QStringLiteral("77")}));
    ecran.afficher(new ProduitsPage(ecran.banc.controleur()));
    auto *liste = ecran.trouver<QListView>(QStringLiteral("liste"));
    // A row can be in the model before the view has laid it out. The click needs a real rectangle,
    // so the wait asks for both.
    ASSERT_TRUE(attendreQue([&] {
        return liste->model()->rowCount() > 0 && !liste->visualRect(liste->model()->index(0, 0)).isEmpty();
    }, "la première rangée affichée"));
    // Item views receive the mouse on their viewport, and visualRect is given in its coordinates.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(liste->model()->index(0, 0)).center());
    ASSERT_TRUE(ecran.formulaireLu());

    EXPECT_EQ(ecran.texte("libelle"), QStringLiteral("Riz"));
    EXPECT_EQ(ecran.texte("prixVente"), QStringLiteral("3500"));
    EXPECT_EQ(ecran.texte("seuil"), QStringLiteral("1,5"));
    // An inactive rate is not offered: no VAT applies on screen.
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("tva"))->currentText(), QStringLiteral("Aucune (0 %)"));
    // With no rate offered, the price without tax equals the full price.
    EXPECT_EQ(ecran.texte("prixVenteHt"), QStringLiteral("3500"));
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("categorie"))->currentText(), QStringLiteral("Sans catégorie"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("stockActuel"))->text(), QStringLiteral("Stock actuel : 42"));

    // The service's refusal shows on the red bar and the form keeps its input.
    ecran.saisir("codebarre", QStringLiteral("77"));
    ecran.enregistrer();
    ASSERT_NE(ecran.snack(), nullptr);
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Ce code-barres est déjà utilisé par un autre produit."));
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.texte("codebarre"), QStringLiteral("77"));

    // Putting its own code back is not a duplicate, and since it matches the stored value it is no
    // longer a change either.
    ecran.saisir("codebarre", QStringLiteral("42"));
    ecran.saisir("libelle", QStringLiteral("Riz long"));
    ecran.enregistrer();
    ASSERT_EQ(ecran.operations().size(), 1u);
    // Only the label is sent. The screen shows no VAT and no category, yet neither appears in the
    // payload, so the server keeps TVA9 and the old category.
    EXPECT_EQ(ecran.operations().front().payload().toStdString(),
              Json({{"uuid", uuid.toStdString()}, {"champs", {{"libelle", "Riz long"}}}}).dump());
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Modification enregistrée."));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.sommet()->objectName() == QStringLiteral("produits"); }));
}

TEST(ProduitFormPage, LeCodeScanneRemplitLeCodeBarre)
{
    EcranFormulaire ecran;
    ecran.ouvrir(new ProduitFormPage(ecran.banc.controleur(), std::nullopt));
    ASSERT_TRUE(attendreCliquable(ecran.trouver<QWidget>(QStringLiteral("scanner"))));
    QTest::mouseClick(ecran.trouver<QWidget>(QStringLiteral("scanner")), Qt::LeftButton);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.sommet()->objectName() == QStringLiteral("scanner"); }));
    auto *lecture = ecran.sommet()->findChild<QLineEdit *>(QStringLiteral("saisie-code-barre"));
    ASSERT_NE(lecture, nullptr);
    // The text is set in one go and Return confirms it; the spaces around it must not reach the
    // form.
    lecture->setText(QStringLiteral(" 3017620422003 "));
    QTest::keyClick(lecture, Qt::Key_Return);

    // Holds only when the scanner page has gone and the form is on top again, so the field read
    // next is the form's own.
    ASSERT_TRUE(ecran.formulaireLu());
    EXPECT_EQ(ecran.texte("codebarre"), QStringLiteral("3017620422003"));
}
