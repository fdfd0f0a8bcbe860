/*
 * Exercises the labels page from ticking products to printing, previewing and sharing their
 * labels, with the choice, copying, editing and deletion of label models along the way. Most tests
 * prepare stored models first, then open the page through EcranEtiquettes, act on it and read back
 * both the widgets and the database. That order matters, since the page reads its models when it
 * loads. Reloads, dialogs and route changes finish later in the event loop, so the tests wait for
 * a visible sign of them before checking. The last two tests reach the page from a product's form
 * and from the side menu.
 */
#include "tests/ui/etiquettes/ecran_etiquettes.h"

#include "gestion/droits.h"
#include "tests/ui/navigation/ecran_menu.h"

#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/apercu_pdf.h"
#include "ui/etiquettes/etiquettes_page.h"
#include "tests/support/impression.h"
#include "socle/widgets/navigateur.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"
#include "ui/produits/produit_form_page.h"

#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// A company model stored as the editor saves it.
ModeleEtiquette modelePerso(const char *id, const char *nom)
{
    // Starts from a built-in model so that its sizes and layout are valid; only the id and the
    // name differ.
    ModeleEtiquette modele = ModeleEtiquette::predefinis().front();
    modele.id = QString::fromUtf8(id);
    modele.nom = QString::fromUtf8(nom);
    return modele;
}

QString prix(const char *milliers, const char *unites)
{
    // U+202F is the narrow no-break space that separates thousands and precedes the currency:
    // prix("3", "500") gives "3 500 F CFA".
    return QString::fromUtf8(milliers) + QChar(0x202F) + QString::fromUtf8(unites) + QStringLiteral("\u202FF CFA");
}

TEST(EtiquettesPage, UnProduitPreselectionneEstCocheAvecUneEtiquette)
{
    EcranEtiquettes ecran;
    ecran.ouvrir({QStringLiteral("p-riz")});
    EXPECT_EQ(ecran.titre(), QStringLiteral("Étiquettes produits"));
    EXPECT_EQ(ecran.resume(), QStringLiteral("1 produit, 1 étiquette"));
    // Active products only, by name.
    EXPECT_THAT(ecran.produitsMontres(), ElementsAre("p-riz", "p-savon", "p-sel"));
    EXPECT_EQ(ecran.quantite(QStringLiteral("p-riz")), 1);
    EXPECT_EQ(ecran.quantite(QStringLiteral("p-sel")), 0);
    // Reads the line under a product's name. The row must be on screen, as the lookup is not
    // checked for null.
    const auto detail = [&](const char *uuid) {
        return ecran.trouver<QWidget>(QStringLiteral("produit-") + QString::fromUtf8(uuid))
            ->findChild<QLabel *>(QStringLiteral("detail"))
            ->text();
    };
    // The barcode follows the price only when there is one: Savon, which has none, shows its price
    // alone.
    EXPECT_EQ(detail("p-riz"), prix("3", "500") + QStringLiteral("  -  6001234567899"));
    EXPECT_EQ(detail("p-savon"), QStringLiteral("500\u202FF CFA"));
}

TEST(EtiquettesPage, LaLigneDeFormatEtLesBoutonsSuiventLeModeleChoisi)
{
    struct Cas
    {
        const char *nom;
        const char *format;
    };
    const Cas cas[] = {
        {"Rayon 50 x 30 mm", "Rouleau : 50 x 30 mm, une étiquette par page"},
        {"Petite 40 x 25 mm (prix + code)", "Rouleau : 40 x 25 mm, une étiquette par page"},
        {"Rouleau 58 x 40 mm", "Rouleau : 58 x 40 mm, une étiquette par page"},
        // 64.67 x 33.875 mm, rounded.
        {"Planche A4 3 x 8", "Planche A4 : 3 x 8 (65 x 34 mm)"},
    };
    EcranEtiquettes ecran;
    // Saved before the page opens, so the picker lists it after the four built-in models, five
    // entries in all.
    ecran.service().sauvegarder(modelePerso("m-1", "Ma planche"));
    ecran.ouvrir();
    // With no model remembered from an earlier action, the page starts on a built-in one.
    EXPECT_EQ(ecran.modeles()->currentText(), QStringLiteral("Rayon 50 x 30 mm"));
    ASSERT_EQ(ecran.modeles()->count(), 5);
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The first case picks the model that is already current; choisirModele still triggers a
        // rebuild, so the wait inside it ends.
        ecran.choisirModele(QString::fromUtf8(c.nom));
        EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("format"))->text(), QString::fromUtf8(c.format));
        // A built-in model is tuned on a copy and never deleted.
        ASSERT_NE(ecran.trouver<QToolButton>(QStringLiteral("personnaliser")), nullptr);
        EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("personnaliser"))->toolTip(),
                  QStringLiteral("Personnaliser (copie)"));
        EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("modifierModele")), nullptr);
        EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimerModele")), nullptr);
    }
    ecran.choisirModele(QStringLiteral("Ma planche"));
    // The buttons swap for a company model: it is edited or deleted directly and offers no copy.
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("personnaliser")), nullptr);
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("modifierModele"))->toolTip(),
              QStringLiteral("Modifier ce modèle"));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimerModele"))->toolTip(),
              QStringLiteral("Supprimer ce modèle"));
    // Picking a model does not remember it: only an action does.
    EXPECT_EQ(ecran.service().dernierModeleId().value_or(QString()), QString());
}

TEST(EtiquettesPage, UnProduitInactifPreselectionneCompteSansRienImprimer)
{
    EcranEtiquettes ecran;
    // The inactive product stays in the selection, and so in the summary, although the list has no
    // row for it. The actions then find nothing they can print.
    ecran.ouvrir({QStringLiteral("p-ancien")});
    EXPECT_THAT(ecran.produitsMontres(), ElementsAre("p-riz", "p-savon", "p-sel"));
    EXPECT_EQ(ecran.resume(), QStringLiteral("1 produit, 1 étiquette"));
    for (const char *action : {"imprimer", "apercu", "partager"}) {
        SCOPED_TRACE(action);
        ecran.cliquer(QString::fromUtf8(action));
        ASSERT_NE(ecran.snack(), nullptr);
        EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Cochez au moins un produit."));
        // A reminder to the user, not a failure: the refusal of an invalid model has the role
        // "erreur" instead.
        EXPECT_EQ(ecran.snack()->property("role").toString(), QStringLiteral("secondaire"));
        EXPECT_EQ(ecran.fenetre.findChild<QDialog *>(), nullptr);
        // A depth of 1 means that no preview page was pushed over the labels page.
        EXPECT_EQ(ecran.navigateur->profondeur(), 1);
    }
    // A refused action must not remember the model either.
    EXPECT_FALSE(ecran.service().dernierModeleId().has_value());
}

TEST(EtiquettesPage, ToutCocherSuitLaRechercheEtToutDecocherVideTout)
{
    EcranEtiquettes ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.resume(), QStringLiteral("Aucun produit coché"));
    // Ticking gives one label and each click on plus adds one, so Sel stands at 3 before the
    // search.
    ecran.cliquerSurProduit(QStringLiteral("p-sel"), QStringLiteral("coche"));
    ecran.cliquerSurProduit(QStringLiteral("p-sel"), QStringLiteral("plus"));
    ecran.cliquerSurProduit(QStringLiteral("p-sel"), QStringLiteral("plus"));

    // Trimmed, whatever the case.
    ecran.rechercher(QStringLiteral("  S "));
    // Once trimmed, "S" matches Savon and Sel fin but not Riz 5 kg.
    EXPECT_THAT(ecran.produitsMontres(), ElementsAre("p-savon", "p-sel"));
    // Ticks only the rows the search lets through. Riz stays out, which makes 2 products and 3 + 1
    // = 4 labels.
    ecran.cliquer(QStringLiteral("toutCocher"));
    // Sel keeps its 3 labels, Savon gets 1.
    EXPECT_EQ(ecran.resume(), QStringLiteral("2 produits, 4 étiquettes"));
    EXPECT_EQ(ecran.quantite(QStringLiteral("p-sel")), 3);
    EXPECT_EQ(ecran.quantite(QStringLiteral("p-savon")), 1);

    // The barcode is searched too.
    ecran.rechercher(QStringLiteral("600123"));
    EXPECT_THAT(ecran.produitsMontres(), ElementsAre("p-riz"));
    ecran.rechercher(QStringLiteral("introuvable"));
    // A search without a match shows a message in place of the rows.
    EXPECT_TRUE(ecran.produitsMontres().isEmpty());
    ASSERT_NE(ecran.trouver<QLabel>(QStringLiteral("ecranVide")), nullptr);
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun produit."));

    // Hidden products are unticked as well.
    ecran.rechercher(QStringLiteral("riz"));
    // Only Riz is on screen here, while the ticked products are Savon and Sel, both hidden by the
    // search.
    ecran.cliquer(QStringLiteral("toutDecocher"));
    EXPECT_EQ(ecran.resume(), QStringLiteral("Aucun produit coché"));
    // All the rows must be back before the counts are read, because quantite also returns 0 for a
    // row that is not shown.
    ecran.rechercher(QString());
    EXPECT_THAT(ecran.produitsMontres(), ElementsAre("p-riz", "p-savon", "p-sel"));
    for (const char *uuid : {"p-riz", "p-savon", "p-sel"})
        EXPECT_EQ(ecran.quantite(QString::fromUtf8(uuid)), 0) << uuid;
}

TEST(EtiquettesPage, LeNombreDEtiquettesVaDeUnACinqCents)
{
    EcranEtiquettes ecran;
    ecran.ouvrir({QStringLiteral("p-riz")});
    const QString riz = QStringLiteral("p-riz");
    // At 1 the minus button does nothing: it neither goes down to 0 nor unticks the product.
    ecran.cliquerSurProduit(riz, QStringLiteral("moins"));
    EXPECT_EQ(ecran.quantite(riz), 1);
    // From 1, the first 499 clicks reach 500 and the last 11 change nothing.
    for (int i = 0; i < 510; ++i)
        ecran.cliquerSurProduit(riz, QStringLiteral("plus"));
    EXPECT_EQ(ecran.quantite(riz), 500);
    EXPECT_EQ(ecran.resume(), QStringLiteral("1 produit, 500 étiquettes"));
    // One step down gives 499 at once, so the clicks made at the limit were not counted in secret.
    ecran.cliquerSurProduit(riz, QStringLiteral("moins"));
    EXPECT_EQ(ecran.quantite(riz), 499);
    // Unticking removes the product, whatever its count.
    ecran.cliquerSurProduit(riz, QStringLiteral("coche"));
    EXPECT_EQ(ecran.quantite(riz), 0);
    EXPECT_EQ(ecran.resume(), QStringLiteral("Aucun produit coché"));
    // Ticking again starts over at 1; the earlier 499 is forgotten.
    ecran.cliquerSurProduit(riz, QStringLiteral("coche"));
    EXPECT_EQ(ecran.quantite(riz), 1);
}

TEST(EtiquettesPage, UnModelePredefiniSePersonnaliseEnCopieQuiDevientLeChoix)
{
    EcranEtiquettes ecran;
    ecran.ouvrir();
    ecran.choisirModele(QStringLiteral("Planche A4 3 x 8"));
    // Opens the editor on a copy, so nothing is stored until it is saved.
    ecran.cliquer(QStringLiteral("personnaliser"));
    ASSERT_TRUE(ecran.auSommet(QStringLiteral("modeleEtiquette")));
    EXPECT_EQ(ecran.titre(), QStringLiteral("Nouveau modèle"));
    EXPECT_EQ(ecran.trouver<ChampTexte>(QStringLiteral("nom"))->texte(), QStringLiteral("Nouveau modèle"));
    // The spaces around the name are there to check that saving trims them.
    ecran.saisir(QStringLiteral("nom"), QStringLiteral("  Ma planche  "));
    ecran.cliquer(QStringLiteral("enregistrer"));

    ASSERT_TRUE(ecran.auSommet(QStringLiteral("etiquettes")));
    // The labels page is back on top before its models are reloaded, so the test waits for the
    // picker to grow from 4 entries to 5.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.modeles() && ecran.modeles()->count() == 5; }));
    EXPECT_EQ(ecran.modeles()->currentText(), QStringLiteral("Ma planche"));
    // Read from the database through a new service, not from what the page displays.
    const auto perso = ecran.service().modelesPerso().modeles;
    ASSERT_EQ(perso.size(), 1u);
    EXPECT_FALSE(perso.front().estPredefini());
    // The sheet layout shows that the copy was taken from the chosen A4 model and not from the
    // default one, which prints on a roll.
    EXPECT_EQ(perso.front().mode, QStringLiteral("planche"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("format"))->text(), QStringLiteral("Planche A4 : 3 x 8 (65 x 34 mm)"));

    // The company model is then changed in place.
    ecran.cliquer(QStringLiteral("modifierModele"));
    ASSERT_TRUE(ecran.auSommet(QStringLiteral("modeleEtiquette")));
    EXPECT_EQ(ecran.titre(), QStringLiteral("Modifier le modèle"));
    ecran.saisir(QStringLiteral("nom"), QStringLiteral("Planche du rayon"));
    ecran.cliquer(QStringLiteral("enregistrer"));
    ASSERT_TRUE(ecran.auSommet(QStringLiteral("etiquettes")));
    // An edit leaves the number of models at 5, so the new name is the only sign that the reload
    // is over.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return ecran.modeles() && ecran.modeles()->currentText() == QStringLiteral("Planche du rayon"); }));
    EXPECT_EQ(ecran.modeles()->count(), 5);
    // The same id as before: the edit replaced the stored model and did not add another.
    EXPECT_EQ(ecran.service().modelesPerso().modeles.front().id, perso.front().id);
}

TEST(EtiquettesPage, FermerLEditeurSansEnregistrerNeChangeRien)
{
    EcranEtiquettes ecran;
    ecran.ouvrir({QStringLiteral("p-sel")});
    ecran.cliquer(QStringLiteral("nouveauModele"));
    ASSERT_TRUE(ecran.auSommet(QStringLiteral("modeleEtiquette")));
    ecran.saisir(QStringLiteral("nom"), QStringLiteral("Jamais"));
    // Leaves the editor by its back button, with a typed name that was never saved.
    ecran.cliquer(QStringLiteral("retour"));
    ASSERT_TRUE(ecran.auSommet(QStringLiteral("etiquettes")));
    EXPECT_EQ(ecran.modeles()->count(), 4);
    EXPECT_EQ(ecran.modeles()->currentText(), QStringLiteral("Rayon 50 x 30 mm"));
    // The stored state has no entry at all, so closing the editor did not even write an empty
    // list.
    EXPECT_FALSE(ecran.db().lireEtat(QStringLiteral("etiquettes_modeles")).has_value());
    EXPECT_EQ(ecran.resume(), QStringLiteral("1 produit, 1 étiquette"));
}

TEST(EtiquettesPage, SupprimerLeModeleChoisiSeRabatSurLeModeleRetenuOuLePremier)
{
    struct Cas
    {
        // In order: the case's name for traces, the model id remembered beforehand, the model
        // selected after the deletion, and the id remembered after it.
        const char *nom;
        const char *retenu;
        const char *choixApres;
        const char *retenuApres;
    };
    // Deleting the remembered model falls back to the first one. When another model is remembered,
    // the page returns to that one and its stored id stays as it was.
    const Cas cas[] = {
        {"le modele retenu est supprime", "m-1", "Rayon 50 x 30 mm", ""},
        {"un autre modele est retenu", "predef-a4", "Planche A4 3 x 8", "predef-a4"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranEtiquettes ecran;
        ecran.service().sauvegarder(modelePerso("m-1", "A supprimer"));
        ecran.service().sauvegarder(modelePerso("m-2", "A garder"));
        ecran.service().memoriserDernier(QString::fromUtf8(c.retenu));
        ecran.ouvrir({QStringLiteral("p-riz")});
        // The page opens on the remembered model, so the first case already shows the one to
        // delete, while the second opens on the A4 sheet and has to switch.
        if (ecran.modeles()->currentText() != QStringLiteral("A supprimer"))
            ecran.choisirModele(QStringLiteral("A supprimer"));
        QComboBox *avant = ecran.modeles();
        ecran.cliquer(QStringLiteral("supprimerModele"));
        // Deleting rebuilds the picker, so a different widget tells that the reload has happened.
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.modeles() && ecran.modeles() != avant; }));
        // Four built-in models and two company ones, less the one deleted.
        EXPECT_EQ(ecran.modeles()->count(), 5);
        EXPECT_EQ(ecran.modeles()->currentText(), QString::fromUtf8(c.choixApres));
        EXPECT_EQ(ecran.db().lireEtat(QStringLiteral("etiquettes_dernier_modele")), QString::fromUtf8(c.retenuApres));
        // The selection survives the reload.
        EXPECT_EQ(ecran.resume(), QStringLiteral("1 produit, 1 étiquette"));
    }
}

// The dialog an action opened on the window, once shown.
QDialog *dialogueOuvert(EcranEtiquettes &ecran, const QString &nom)
{
    QDialog *trouve = nullptr;
    BancSession::attendreQue([&] {
        // Searched under the window and looked up again at each turn, since the action may create
        // its dialog only after some events. Stays null if none appears in time.
        trouve = ecran.fenetre.findChild<QDialog *>(nom);
        return trouve && trouve->isVisible();
    });
    return trouve;
}

TEST(EtiquettesPage, LApercuMontreUneEtiquetteParPageEtRetientLeModele)
{
    EcranEtiquettes ecran;
    ecran.ouvrir({QStringLiteral("p-riz"), QStringLiteral("p-sel")});
    // Riz goes from 1 label to 3 and Sel keeps 1, hence the 4 pages expected below.
    ecran.cliquerSurProduit(QStringLiteral("p-riz"), QStringLiteral("plus"));
    ecran.cliquerSurProduit(QStringLiteral("p-riz"), QStringLiteral("plus"));
    ecran.cliquer(QStringLiteral("apercu"));
    ASSERT_TRUE(ecran.auSommet(QStringLiteral("apercuEtiquettes")));
    EXPECT_EQ(ecran.titre(), QStringLiteral("Aperçu des étiquettes"));
    auto *apercu = ecran.attendu<ApercuPdf>(QStringLiteral("apercuPdf"));
    ASSERT_NE(apercu, nullptr);
    EXPECT_EQ(apercu->nombrePages(), 4);
    const QSizeF taille = apercu->format().pageSize().size(QPageSize::Point);
    // The label's 50 x 30 mm in points: 50 / 25.4 * 72 = 141.73 and 30 / 25.4 * 72 = 85.04.
    EXPECT_NEAR(taille.width(), 141.73, 0.01);
    EXPECT_NEAR(taille.height(), 85.04, 0.01);
    EXPECT_EQ(apercu->format().margins(QPageLayout::Point), QMarginsF());
    // Opening the preview is enough to remember the model, even if nothing is printed afterwards.
    EXPECT_EQ(ecran.service().dernierModeleId(), QStringLiteral("predef-rayon"));

    // Busy while the preview is open, free again once it is closed.
    QWidget *page = ecran.navigateur->widget(0);
    // Looked up in the bottom page directly, because the preview is now on top and has buttons
    // with the same names.
    for (const char *bouton : {"imprimer", "apercu", "partager"})
        EXPECT_FALSE(page->findChild<QWidget *>(QString::fromUtf8(bouton))->isEnabled()) << bouton;

    // The preview prints and shares the same labels.
    ecran.cliquer(QStringLiteral("imprimer"));
    auto *impression = qobject_cast<QPrintPreviewDialog *>(dialogueOuvert(ecran, QStringLiteral("apercuImpression")));
    ASSERT_NE(impression, nullptr);
    EXPECT_EQ(impression->printer()->docName(), QStringLiteral("Étiquettes produits"));
    // The print dialog has to be closed before the preview can share: it blocks its window while
    // open.
    impression->reject();
    ecran.cliquer(QStringLiteral("partager"));
    QDialog *partage = dialogueOuvert(ecran, QStringLiteral("partage"));
    ASSERT_NE(partage, nullptr);
    EXPECT_EQ(partage->findChild<QLabel *>(QStringLiteral("nomFichier"))->text(), QStringLiteral("etiquettes.pdf"));
    partage->reject();

    ecran.cliquer(QStringLiteral("retour"));
    ASSERT_TRUE(ecran.auSommet(QStringLiteral("etiquettes")));
    // The buttons come back shortly after the route closes, once the pending action has ended,
    // hence the wait.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("apercu"))->isEnabled(); }));
}

TEST(EtiquettesPage, ImprimerEtPartagerOuvrentLeursDialoguesSurLesEtiquettes)
{
    EcranEtiquettes ecran;
    ecran.ouvrir({QStringLiteral("p-savon")});
    // An A4 sheet, unlike the default label roll, shows that the chosen model sets the printer's
    // page size.
    ecran.choisirModele(QStringLiteral("Planche A4 3 x 8"));

    ecran.cliquer(QStringLiteral("imprimer"));
    auto *impression = qobject_cast<QPrintPreviewDialog *>(dialogueOuvert(ecran, QStringLiteral("apercuImpression")));
    ASSERT_NE(impression, nullptr);
    EXPECT_EQ(impression->printer()->docName(), QStringLiteral("Étiquettes produits"));
    EXPECT_EQ(impression->printer()->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(ecran.service().dernierModeleId(), QStringLiteral("predef-a4"));
    // The action lasts as long as its dialog, and its button stays disabled until then so that a
    // second click cannot open another.
    EXPECT_FALSE(ecran.trouver<QWidget>(QStringLiteral("imprimer"))->isEnabled());
    impression->reject();
    // Cancelling the print dialog also ends the action and frees the button.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("imprimer"))->isEnabled(); }));

    ecran.cliquer(QStringLiteral("partager"));
    QDialog *partage = dialogueOuvert(ecran, QStringLiteral("partage"));
    ASSERT_NE(partage, nullptr);
    EXPECT_EQ(partage->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Étiquettes produits"));
    EXPECT_EQ(partage->findChild<QLabel *>(QStringLiteral("nomFichier"))->text(), QStringLiteral("etiquettes.pdf"));
    // Labels share a file, no text.
    EXPECT_EQ(partage->findChild<QPushButton *>(QStringLiteral("copierTexte")), nullptr);
    EXPECT_FALSE(ecran.trouver<QWidget>(QStringLiteral("partager"))->isEnabled());
    // Closes with the dialog's own button; the action must end here as it does after a reject.
    QTest::mouseClick(partage->findChild<QPushButton *>(QStringLiteral("fermer")), Qt::LeftButton);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("partager"))->isEnabled(); }));
}

TEST(EtiquettesPage, UnModeleInvalideEstRefuseEnRouge)
{
    EcranEtiquettes ecran;
    // Stored by hand: the service refuses to save such a model.
    ModeleEtiquette minuscule = modelePerso("m-petit", "Minuscule");
    // 10 mm is under the minimum width of 15 mm; the other dimensions keep their valid values.
    minuscule.largeurMm = 10;
    // The stored format is a JSON array of models, here with a single entry.
    ecran.db().ecrireEtat(QStringLiteral("etiquettes_modeles"),
                          QString::fromStdString(nlohmann::ordered_json::array({minuscule.toJson()}).dump()));
    ecran.ouvrir({QStringLiteral("p-riz")});
    // The page still lists and selects such a model; it is refused only when an action needs it.
    ecran.choisirModele(QStringLiteral("Minuscule"));
    ecran.cliquer(QStringLiteral("imprimer"));
    ASSERT_NE(ecran.snack(), nullptr);
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Étiquette trop petite (minimum 15 x 10 mm)."));
    EXPECT_EQ(ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
    EXPECT_EQ(ecran.fenetre.findChild<QDialog *>(), nullptr);
    // The model is checked before it is remembered, so a refused one does not become the choice of
    // the next visit.
    EXPECT_FALSE(ecran.service().dernierModeleId().has_value());
    EXPECT_TRUE(ecran.trouver<QWidget>(QStringLiteral("imprimer"))->isEnabled());
}

TEST(EtiquettesPage, DesModelesEnregistresIllisiblesSontSignales)
{
    const QString illisibles =
        QStringLiteral("1 modèle enregistré illisible : il est conservé tel quel.");
    const QString listeIllisible = QStringLiteral(
        "La liste des modèles enregistrés est illisible : aucun modèle ne peut être enregistré ni supprimé.");
    struct Cas
    {
        const char *nom;
        const char *stocke;
        // Entries expected in the picker, the four built-in models included.
        int modeles;
        bool uneEntreeIllisible;
        bool listeIllisible;
    };
    // One bad entry costs only itself: the readable one joins the built-in models, 4 + 1 = 5. A
    // text that is not JSON leaves the 4 built-in models alone.
    const Cas cas[] = {
        {"une entree illisible parmi d'autres", R"([{"id":"m-1","nom":"Lisible"},{"colonnes":"trois"}])", 5, true, false},
        {"un texte qui n'est pas une liste", "pas du json", 4, false, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranEtiquettes ecran;
        ecran.db().ecrireEtat(QStringLiteral("etiquettes_modeles"), QString::fromUtf8(c.stocke));
        ecran.ouvrir();
        EXPECT_EQ(ecran.modeles()->count(), c.modeles);
        auto *orange = ecran.trouver<QLabel>(QStringLiteral("modelesIllisibles"));
        auto *rouge = ecran.trouver<QLabel>(QStringLiteral("listeIllisible"));
        // The warning that does not apply is not created at all, so a null pointer is the expected
        // result.
        EXPECT_EQ(orange != nullptr, c.uneEntreeIllisible);
        EXPECT_EQ(rouge != nullptr, c.listeIllisible);
        // The presence was checked just above; this guard only keeps a failed case from reading
        // through a null pointer.
        if (orange) {
            EXPECT_EQ(orange->text(), illisibles);
        }
        if (rouge) {
            EXPECT_EQ(rouge->text(), listeIllisible);
        }

        // A save says why it is refused, and the stored text is kept.
        ecran.cliquer(QStringLiteral("nouveauModele"));
        ASSERT_TRUE(ecran.auSommet(QStringLiteral("modeleEtiquette")));
        ecran.cliquer(QStringLiteral("enregistrer"));
        // With an unreadable list, writing a new one would erase the stored text. The save is
        // refused, the editor stays open and the text must be unchanged.
        if (c.listeIllisible) {
            ASSERT_NE(ecran.snack(), nullptr);
            EXPECT_EQ(ecran.snack()->text(), QStringLiteral("La liste des modèles enregistrés est illisible : rien "
                                                            "n'est enregistré pour ne pas la perdre."));
            EXPECT_EQ(ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
            EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("modeleEtiquette"));
            EXPECT_EQ(ecran.db().lireEtat(QStringLiteral("etiquettes_modeles")), QString::fromUtf8(c.stocke));
        } else {
            ASSERT_TRUE(ecran.auSommet(QStringLiteral("etiquettes")));
            // Four built-in models, the readable one and the one just saved.
            ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.modeles() && ecran.modeles()->count() == 6; }));
            // The unreadable entry is still stored, still counted.
            EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("modelesIllisibles"))->text(), illisibles);
        }
    }
}

TEST(EtiquettesPage, LeFormulaireDUnProduitOuvreSesEtiquettes)
{
    EcranEtiquettes ecran;
    // A product not yet created has nothing to label.
    ecran.afficher(new ProduitFormPage(ecran.banc.controleur(), std::nullopt));
    // Waits for the form to be loaded; otherwise the button could be missing only because nothing
    // is built yet.
    ASSERT_NE(ecran.attendu<QWidget>(QStringLiteral("formulaire")), nullptr);
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("imprimerEtiquette")), nullptr);

    ecran.afficher(new ProduitFormPage(ecran.banc.controleur(), QStringLiteral("p-sel")));
    EXPECT_EQ(ecran.attendu<QToolButton>(QStringLiteral("imprimerEtiquette"))->toolTip(),
              QStringLiteral("Imprimer l'étiquette"));
    ecran.cliquer(QStringLiteral("imprimerEtiquette"));
    ASSERT_TRUE(ecran.auSommet(QStringLiteral("etiquettes")));
    ASSERT_NE(ecran.attendu<QComboBox>(QStringLiteral("modele")), nullptr);
    // The form and the labels page above it: the second afficher replaced the first form instead
    // of stacking on it.
    EXPECT_EQ(ecran.navigateur->profondeur(), 2);
    // The form hands its own product over, so it arrives already ticked with one label.
    EXPECT_EQ(ecran.quantite(QStringLiteral("p-sel")), 1);
    EXPECT_EQ(ecran.resume(), QStringLiteral("1 produit, 1 étiquette"));
}

TEST(EtiquettesPage, LeMenuLateralLOuvreAuxDetenteursDesProduits)
{
    // Only the right to view products is granted, which must be enough for the menu entry to
    // appear.
    EcranMenu ecran({.droits = {droits::products_view}});
    ecran.afficher(1280);
    const auto groupes = EcranMenu::groupes(ecran.cadre->panneau());
    // Each group pairs its title with its entries; the search goes by title, so the order of the
    // groups does not matter.
    const auto catalogue = std::find_if(groupes.begin(), groupes.end(),
                                        [](const auto &g) { return g.first == QStringLiteral("Catalogue et stock"); });
    // Checked with an assertion because the next line reads through the iterator.
    ASSERT_NE(catalogue, groupes.end());
    EXPECT_TRUE(catalogue->second.contains(QStringLiteral("Étiquettes produits")));
    EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Catalogue et stock"),
                               QStringLiteral("Étiquettes produits"));
    // Here sommet gives the name of the route on top, not its widget as in EcranEtiquettes.
    EXPECT_EQ(ecran.sommet(), QStringLiteral("etiquettes"));
}

} // namespace
