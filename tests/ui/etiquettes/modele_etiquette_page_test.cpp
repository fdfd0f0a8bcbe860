/*
 * Drives the label-model editor through its named widgets and checks what comes out: the size line
 * on screen, the model read from the form, the stored models and the preview's page. Tests mostly
 * start from editer(), which shows a renamed copy of a built-in model with an identifier of its
 * own. The form is read with _courant() at any moment, while storage changes on a successful save,
 * so the refusal and preview tests also check that no saved state exists. The last test leaves the
 * editor aside and passes a model straight to EtiquettesPage::_pdf.
 */
#include "tests/ui/etiquettes/ecran_etiquettes.h"

#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/apercu_pdf.h"
#include "ui/etiquettes/etiquettes_page.h"
#include "ui/etiquettes/modele_etiquette_page.h"
#include "tests/support/impression.h"
#include "socle/widgets/navigateur.h"
#include "tests/support/outils_pdf.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gmock/gmock.h>

namespace {

// Looks a built-in model up by its identifier. An unknown one throws, so a mistyped identifier
// fails the test at once instead of letting it run on some other model.
const ModeleEtiquette &predefini(const char *id)
{
    for (const ModeleEtiquette &modele : ModeleEtiquette::predefinis()) {
        if (modele.id == QLatin1StringView(id))
            return modele;
    }
    throw std::invalid_argument(id);
}

// The editor on a new copy of a built-in model, as the labels page opens it.
ModeleEtiquettePage *editer(EcranEtiquettes &ecran, const char *id)
{
    // Copied by value before the identifier and name change, so the built-in entry itself stays as
    // it was for the following tests.
    ModeleEtiquette copie = predefini(id);
    copie.id = ModeleEtiquette::nouvelId();
    copie.nom = QStringLiteral("Nouveau modèle");
    auto *page = new ModeleEtiquettePage(ecran.banc.controleur(), copie, false);
    ecran.afficher(page);
    return page;
}

QString ligneTaille(const EcranEtiquettes &ecran)
{
    return ecran.trouver<QLabel>(QStringLiteral("tailleEtiquette"))->text();
}

// Walks one page through successive edits, so each expectation depends on the fields left by the
// steps before it. Counts are rounded to whole numbers, while millimetres keep their decimals.
TEST(ModeleEtiquettePage, LesNombresSeLisentAvecVirguleEtLaGrilleSArrondit)
{
    EcranEtiquettes ecran;
    ModeleEtiquettePage *page = editer(ecran, "predef-a4");
    EXPECT_EQ(ecran.titre(), QStringLiteral("Nouveau modèle"));
    for (const auto &[champ, texte] : {std::pair{"colonnes", "3"}, std::pair{"lignes", "8"}, std::pair{"marge", "6"},
                                       std::pair{"espace", "2"}, std::pair{"largeur", "50"}, std::pair{"hauteur", "30"}}) {
        EXPECT_EQ(ecran.trouver<ChampTexte>(QString::fromUtf8(champ))->texte(), QString::fromUtf8(texte)) << champ;
    }
    // Width is (210 - 2 x 6 - 2 x 2) / 3 = 64.67 and height (297 - 2 x 6 - 7 x 2) / 8 = 33.88,
    // each shown with one decimal and a comma; 3 x 8 gives the 24.
    EXPECT_EQ(ligneTaille(ecran), QStringLiteral("Étiquette : 64,7 x 33,9 mm, 24 par feuille"));
    EXPECT_TRUE(ecran.trouver<QWidget>(QStringLiteral("champsPlanche"))->isVisible());
    EXPECT_FALSE(ecran.trouver<QWidget>(QStringLiteral("champsRouleau"))->isVisible());

    // A point is read as a decimal separator as well as a comma: 3.6 rounds up to 4 columns, hence
    // 4 x 8 = 32 labels.
    ecran.saisir(QStringLiteral("colonnes"), QStringLiteral("3.6"));
    EXPECT_EQ(page->_courant().colonnes, 4);
    // (210 - 12 - 3 x 2) / 4.
    EXPECT_EQ(ligneTaille(ecran), QStringLiteral("Étiquette : 48,0 x 33,9 mm, 32 par feuille"));
    // No column leaves no width to show.
    ecran.saisir(QStringLiteral("colonnes"), QStringLiteral("0"));
    EXPECT_EQ(ligneTaille(ecran), QStringLiteral("Étiquette : - x 33,9 mm, 0 par feuille"));
    // The comma form rounds the other way, 2,4 to 2 columns. The margin is not a count, so 12,5
    // stays 12.5 once the blanks around it are ignored.
    ecran.saisir(QStringLiteral("colonnes"), QStringLiteral("2,4"));
    ecran.saisir(QStringLiteral("marge"), QStringLiteral(" 12,5 "));
    EXPECT_EQ(page->_courant().colonnes, 2);
    EXPECT_EQ(page->_courant().margeMm, 12.5);

    ecran.cliquer(QStringLiteral("rouleau"));
    EXPECT_FALSE(ecran.trouver<QWidget>(QStringLiteral("champsPlanche"))->isVisible());
    EXPECT_TRUE(ecran.trouver<QWidget>(QStringLiteral("champsRouleau"))->isVisible());
    // Text that is not a number must not turn the width into zero: it still reads 50, the value
    // the field opened with, while the valid height beside it is taken.
    ecran.saisir(QStringLiteral("largeur"), QStringLiteral("abc"));
    ecran.saisir(QStringLiteral("hauteur"), QStringLiteral("40,25"));
    EXPECT_EQ(page->_courant().largeurMm, 50);
    EXPECT_EQ(page->_courant().hauteurMm, 40.25);
    EXPECT_EQ(page->_courant().mode, QStringLiteral("rouleau"));
    // The sheet's fields keep their text while hidden.
    EXPECT_EQ(ecran.trouver<ChampTexte>(QStringLiteral("marge"))->texte(), QStringLiteral(" 12,5 "));
}

// These are the texts put in the fields, written with a point and with no trailing zeros. The
// third of 194 keeps its full digits rather than the single decimal of the size line, so opening a
// model does not shorten its value.
TEST(ModeleEtiquettePage, UnMillimetreSOuvreSansDecimaleInutile)
{
    struct Cas
    {
        const char *nom;
        double valeur;
        const char *texte;
    };
    const Cas cas[] = {
        {"entier", 50, "50"},
        {"demi", 64.5, "64.5"},
        {"tiers", 194.0 / 3, "64.66666666666667"},
        {"zero", 0, "0"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ModeleEtiquettePage::_s(c.valeur), QString::fromUtf8(c.texte));
    }
}

// The size line is plain arithmetic and accepts 11 columns; the limit of 10 is applied when saving
// or asking for a preview.
TEST(ModeleEtiquettePage, OnzeColonnesMontrentLaTailleMaisNeSEnregistrentPas)
{
    EcranEtiquettes ecran;
    editer(ecran, "predef-a4");
    ecran.saisir(QStringLiteral("colonnes"), QStringLiteral("11"));
    // (210 - 12 - 10 x 2) / 11.
    EXPECT_EQ(ligneTaille(ecran), QStringLiteral("Étiquette : 16,2 x 33,9 mm, 88 par feuille"));
    ecran.cliquer(QStringLiteral("enregistrer"));
    // Fatal if missing, because the next lines read through this pointer.
    ASSERT_NE(ecran.snack(), nullptr);
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Grille invalide (1 à 10 colonnes, 1 à 30 lignes)."));
    EXPECT_EQ(ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
    // The whole entry is absent, so the refusal came before anything was written, and the editor
    // stays on top with the form still there to correct.
    EXPECT_FALSE(ecran.db().lireEtat(QStringLiteral("etiquettes_modeles")).has_value());
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("modeleEtiquette"));
    // Nor is a preview made of it.
    ecran.cliquer(QStringLiteral("apercuExemple"));
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Grille invalide (1 à 10 colonnes, 1 à 30 lignes)."));
    // The message is the same as after the refused save, so the depth is what shows that no
    // preview page was pushed over the editor.
    EXPECT_EQ(ecran.navigateur->profondeur(), 1);
}

// Opens the built-in model itself, not a copy from editer(), so that saving has to give it a new
// identifier. Every setting is changed through its widget and then read back from storage.
TEST(ModeleEtiquettePage, LesReglagesDuFormulaireSontCeuxEnregistres)
{
    EcranEtiquettes ecran;
    auto *page = new ModeleEtiquettePage(ecran.banc.controleur(), predefini("predef-rayon"), false);
    QString annonce;
    // Connected before the save so that the announced identifier is caught; it is compared below
    // with the one actually stored.
    QObject::connect(page, &ModeleEtiquettePage::enregistre, [&annonce](const QString &id) { annonce = id; });
    ecran.afficher(page);
    ecran.saisir(QStringLiteral("nom"), QStringLiteral("Promo"));
    // Each click flips a switch from the model's own value, so the price goes off while the other
    // three come on.
    for (const char *bascule : {"afficherSociete", "afficherPrix", "afficherDate", "bordure"})
        ecran.cliquer(QString::fromUtf8(bascule));
    EXPECT_TRUE(ecran.trouver<Interrupteur>(QStringLiteral("afficherSociete"))->isChecked());
    EXPECT_FALSE(ecran.trouver<Interrupteur>(QStringLiteral("afficherPrix"))->isChecked());
    ecran.cliquer(QStringLiteral("droite"));
    ecran.trouver<QSlider>(QStringLiteral("tailleNom"))->setValue(14);
    ecran.trouver<QSlider>(QStringLiteral("taillePrix"))->setValue(40);
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("libelleTailleNom"))->text(), QStringLiteral("Taille du nom : 14"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("libelleTaillePrix"))->text(), QStringLiteral("Taille du prix : 40"));
    auto *type = ecran.trouver<QComboBox>(QStringLiteral("typeCode"));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand for the page to see the change.
    type->setCurrentIndex(type->findText(QStringLiteral("QR code")));
    Q_EMIT type->activated(type->currentIndex());
    // At most 40 characters.
    ecran.saisir(QStringLiteral("texteLibre"), QStringLiteral("PROMO ") + QString(50, QLatin1Char('x')));
    ecran.cliquer(QStringLiteral("enregistrer"));

    const auto perso = ecran.service().modelesPerso().modeles;
    // Must stop here on an empty list, since front() below needs an element.
    ASSERT_EQ(perso.size(), 1u);
    const ModeleEtiquette &enregistre = perso.front();
    // A built-in model is never overwritten: the copy takes an identifier of its own.
    EXPECT_FALSE(enregistre.estPredefini());
    EXPECT_EQ(annonce, enregistre.id);
    EXPECT_EQ(enregistre.nom, QStringLiteral("Promo"));
    EXPECT_TRUE(enregistre.afficherSociete);
    EXPECT_FALSE(enregistre.afficherPrix);
    EXPECT_TRUE(enregistre.afficherDate);
    EXPECT_TRUE(enregistre.bordure);
    EXPECT_EQ(enregistre.alignement, QStringLiteral("droite"));
    EXPECT_EQ(enregistre.tailleNom, 14);
    EXPECT_EQ(enregistre.taillePrix, 40);
    EXPECT_EQ(enregistre.typeCodeBarres, QStringLiteral("qr"));
    // 6 characters of "PROMO " and 50 of filler make 56 typed, of which 40 are kept.
    EXPECT_EQ(enregistre.texteLibre.size(), 40);
    // The dimensions were never touched in the form, so they must come through the save unchanged
    // from the built-in model.
    EXPECT_EQ(enregistre.largeurMm, 50);
    EXPECT_EQ(enregistre.hauteurMm, 30);
}

// The page format follows the model's mode: a roll previews on a page the size of the label, a
// sheet on A4. Both show one page.
TEST(ModeleEtiquettePage, LApercuMontreUneSeuleEtiquetteDuProduitDExemple)
{
    struct Cas
    {
        const char *nom;
        const char *modele;
        QSizeF pageMm;
        double margeMm;
    };
    const Cas cas[] = {
        // The label's own size, no margin.
        {"rouleau", "predef-rayon", {50, 30}, 0},
        // A4 with 2 cm margins.
        {"planche", "predef-a4", {210, 297}, 20},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case, so the second starts with no preview open and no state left
        // by the first.
        EcranEtiquettes ecran;
        editer(ecran, c.modele);
        ecran.cliquer(QStringLiteral("apercu"));
        ASSERT_TRUE(ecran.auSommet(QStringLiteral("apercuEtiquettes")));
        auto *apercu = ecran.attendu<ApercuPdf>(QStringLiteral("apercuPdf"));
        ASSERT_NE(apercu, nullptr);
        EXPECT_EQ(apercu->nombrePages(), 1);
        // Compared within a hundredth of a millimetre, since the sizes are floating-point values
        // converted between units.
        const QSizeF taille = apercu->format().pageSize().size(QPageSize::Millimeter);
        EXPECT_NEAR(taille.width(), c.pageMm.width(), 0.01);
        EXPECT_NEAR(taille.height(), c.pageMm.height(), 0.01);
        const QMarginsF marges = apercu->format().margins(QPageLayout::Millimeter);
        EXPECT_NEAR(marges.left(), c.margeMm, 0.01);
        EXPECT_NEAR(marges.top(), c.margeMm, 0.01);
        // Nothing is saved by a preview.
        EXPECT_FALSE(ecran.db().lireEtat(QStringLiteral("etiquettes_modeles")).has_value());
    }
}

// Calls the PDF builder directly with a model changed in memory, so that the company and family
// must come from the database and not from the editor's example.
TEST(ModeleEtiquettePage, LePdfPrendLeNomDeLaSocieteEtLesFamillesDeLaBase)
{
    EcranEtiquettes ecran;
    // The condition "1" is true for every row, so the company is updated without knowing its key.
    ecran.db().mettreAJour(ecran.db().societesLocales(), SocietesLocalesCompanion{.nom = QStringLiteral("Boutique Awa")},
                           Condition{QStringLiteral("1"), {}});
    ecran.db().inserer(ecran.db().famillesLocales(),
                       FamillesLocalesCompanion::insert(QStringLiteral("f-1"), QStringLiteral("Epicerie")));
    ecran.db().mettreAJour(ecran.db().produitsLocaux(), ProduitsLocauxCompanion{.familleUuid = QStringLiteral("f-1")},
                           ecran.db().produitsLocaux().uuid().egal(QStringLiteral("p-riz")));
    // Read after the update, so that this copy of the product carries the family just given to it.
    const auto riz = ecran.db().produitsLocaux().trouver(QStringLiteral("p-riz"));
    ASSERT_TRUE(riz);
    ModeleEtiquette modele = predefini("predef-rouleau58");
    // Set explicitly because the "Epicerie" check depends on the family being printed.
    modele.afficherFamille = true;
    const QString texte = outils_pdf::texte(EtiquettesPage::_pdf(ecran.db(), modele, {LigneEtiquette{*riz, 1}}));
    EXPECT_THAT(texte.toStdString(), testing::HasSubstr("Boutique Awa"));
    EXPECT_THAT(texte.toStdString(), testing::HasSubstr("Epicerie"));
    EXPECT_THAT(texte.toStdString(), testing::HasSubstr("Riz 5 kg"));
    // Without the company's name on the model, its identity is not shown.
    modele.afficherSociete = false;
    const QString sansSociete =
        outils_pdf::texte(EtiquettesPage::_pdf(ecran.db(), modele, {LigneEtiquette{*riz, 1}}));
    EXPECT_THAT(sansSociete.toStdString(), testing::Not(testing::HasSubstr("Boutique Awa")));
}

} // namespace
