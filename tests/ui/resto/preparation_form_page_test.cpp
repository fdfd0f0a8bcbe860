/*
 * Fills in the form that creates a batch: choosing a dish brings up its components with editable
 * quantities, and the button sends the batch as one operation. The helpers choose a dish by its
 * label, read the component fields back in order and retype text as a user would. A successful
 * creation closes the form; a refused one leaves it open with the typed text untouched. The
 * component fields belong to the chosen dish, so they must be fetched again after each change of
 * dish.
 */
#include "tests/ui/resto/ecran_preparations.h"

#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/resto/preparation_form_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

void ouvrir(EcranPreparations &ecran)
{
    ecran.empiler(new PreparationFormPage(ecran.banc.controleur()));
}

void choisir(EcranPreparations &ecran, const char *libelle)
{
    QComboBox *choix = ecran.choixPlat();
    ASSERT_NE(choix, nullptr);
    // findText gives -1 when no entry has this label, and selecting -1 would clear the choice, so
    // the test stops here with the label in its message.
    const int index = choix->findText(QString::fromUtf8(libelle));
    ASSERT_GE(index, 0) << libelle;
    choix->setCurrentIndex(index);
}

// The quantity field of each component shown, top first, by product uuid.
std::vector<std::pair<QString, QLineEdit *>> quantites(EcranPreparations &ecran)
{
    // The pointers lead to live fields of the form. Choosing another dish replaces those fields,
    // so a list taken before the change must not be used after it.
    std::vector<std::pair<QString, QLineEdit *>> champs;
    for (QWidget *ligne : ecran.sommet()->findChildren<QWidget *>(QStringLiteral("composant")))
        champs.emplace_back(ligne->property("uuid").toString(),
                            ligne->findChild<ChampTexte *>(QStringLiteral("quantite"))->champ());
    return champs;
}

QStringList textes(EcranPreparations &ecran)
{
    QStringList resultat;
    // One entry reads like "riz=0,25": the product uuid, then the raw text of its field, so
    // formatting is compared as well as value.
    for (const auto &[uuid, champ] : quantites(ecran))
        resultat << uuid + QLatin1Char('=') + champ->text();
    return resultat;
}

void taper(EcranPreparations &ecran, const char *nom, const QString &texte)
{
    EcranReferentiels::retaper(ecran.champ(nom)->champ(), texte);
}

bool formulaireOuvert(EcranPreparations &ecran)
{
    // The cast gives null for any other page, so this turns false as soon as the form is no longer
    // on top.
    return dynamic_cast<PreparationFormPage *>(ecran.sommet()) != nullptr;
}

} // namespace

TEST(PreparationFormPage, lePlatChoisiDonneSesComposantsEtLeLotSEnvoieAvecLesQuantitesLues)
{
    EcranPreparations ecran;
    // Neither of these two products may be offered: "ancien" is a dish with status "in", and "eau"
    // is not declared as a dish. The choice therefore keeps two entries.
    ecran.produit("ancien", "Attiéké", {.statut = QStringLiteral("in"), .typeProduit = QStringLiteral("Plat")});
    ecran.produit("eau", "Eau");
    ouvrir(ecran);

    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouvelle préparation"));
    QComboBox *choix = ecran.choixPlat();
    ASSERT_NE(choix, nullptr);
    ASSERT_EQ(choix->count(), 2);
    EXPECT_EQ(choix->itemText(0), QStringLiteral("Menu midi"));
    EXPECT_EQ(choix->itemText(1), QStringLiteral("Tiep"));
    // No dish is preselected, which is why the button starts disabled and a hint takes the place
    // of the components.
    EXPECT_EQ(choix->currentIndex(), -1);
    EXPECT_EQ(ecran.champ("portions")->texte(), QStringLiteral("10"));
    EXPECT_EQ(ecran.texte("sansComposant"), QStringLiteral("Choisissez un plat composé."));
    QPushButton *creer = ecran.bouton("creer");
    EXPECT_EQ(creer->text(), QStringLiteral("Créer la préparation"));
    EXPECT_FALSE(creer->isEnabled());

    choisir(ecran, "Tiep");
    EXPECT_EQ(textes(ecran), (QStringList{QStringLiteral("riz=0,25"), QStringLiteral("poisson=0,2")}));
    EXPECT_EQ(ecran.texte("unite"), QStringLiteral("kg"));
    EXPECT_FALSE(ecran.montre("sansComposant"));
    EXPECT_TRUE(creer->isEnabled());
    // Another dish replaces every field, and what was typed in them.
    EcranReferentiels::retaper(quantites(ecran)[0].second, QStringLiteral("9"));
    // Switching away and back shows 0,25 for the rice again, not the 9 typed before: the
    // quantities come from the dish each time.
    choisir(ecran, "Menu midi");
    EXPECT_EQ(textes(ecran), QStringList{QStringLiteral("riz=0,5")});
    choisir(ecran, "Tiep");
    EXPECT_EQ(textes(ecran), (QStringList{QStringLiteral("riz=0,25"), QStringLiteral("poisson=0,2")}));

    // Each entry is read by its own rule: " 12 " gives 12, the comment loses its outer spaces, and
    // "vingt" in the optional time field becomes null without blocking the creation.
    EcranReferentiels::retaper(quantites(ecran)[0].second, QStringLiteral("0,5"));
    taper(ecran, "portions", QStringLiteral(" 12 "));
    taper(ecran, "temps", QStringLiteral("vingt"));
    taper(ecran, "commentaire", QStringLiteral("  Pour midi "));
    EcranReferentiels::cliquer(creer);
    ASSERT_TRUE(attendreQue([&] { return !formulaireOuvert(ecran); }, "la fermeture"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Préparation créée"));
    const auto operations = ecran.operations();
    ASSERT_EQ(operations.size(), 1u);
    const auto payload = ecran.payload(operations.front());
    EXPECT_EQ(payload["produit_uuid"], "tiep");
    EXPECT_EQ(payload["quantite_a_preparer"], 12);
    EXPECT_TRUE(payload["temps_preparation_minutes"].is_null());
    EXPECT_EQ(payload["commentaire"], "Pour midi");
    ASSERT_EQ(payload["composants"].size(), 2u);
    EXPECT_EQ(payload["composants"][0]["produit_uuid"], "riz");
    // The payload carries the quantity as a decimal, 0.5, while the local line stores the same
    // value in thousandths, 500. The fish was not touched and keeps the 0.2 of its dish.
    EXPECT_EQ(payload["composants"][0]["quantite_unitaire"], 0.5);
    EXPECT_EQ(payload["composants"][1]["quantite_unitaire"], 0.2);
    const auto lignes = ecran.db().selectionner(ecran.db().preparationDetailsLocaux());
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].quantiteUnitaireMilli(), 500);
}

TEST(PreparationFormPage, uneSaisieIllisibleEstRefuseeParLeServiceEtLeFormulaireGardeSesValeurs)
{
    struct Cas
    {
        const char *portions;
        const char *quantite;
        const char *message;
    };
    // An empty or unreadable number of portions gets the same message as one below 1. For the
    // quantity, "1.2345" has more than three decimals and "0,0004" is under one thousandth; both,
    // like an empty field, end in the message about the minimum.
    const std::vector<Cas> cas = {
        {"", "0,25", "La quantité à préparer doit être d'au moins 1."},
        {"dix", "0,25", "La quantité à préparer doit être d'au moins 1."},
        {"10", "1.2345", "La quantité unitaire doit être d'au moins 0,001."},
        {"10", "0,0004", "La quantité unitaire doit être d'au moins 0,001."},
        {"10", "", "La quantité unitaire doit être d'au moins 0,001."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(std::string(c.portions) + " / " + c.quantite);
        // A new screen for each case keeps an earlier message from satisfying the wait below,
        // which accepts any text.
        EcranPreparations ecran;
        ouvrir(ecran);
        choisir(ecran, "Tiep");
        taper(ecran, "portions", QString::fromUtf8(c.portions));
        EcranReferentiels::retaper(quantites(ecran)[0].second, QString::fromUtf8(c.quantite));
        EcranReferentiels::cliquer(ecran.bouton("creer"));
        ASSERT_TRUE(attendreQue([&] { return !ecran.texteSnack().isEmpty(); }, "le refus"));
        EXPECT_EQ(ecran.texteSnack(), QString::fromUtf8(c.message));
        EXPECT_TRUE(ecran.snackRouge());
        ASSERT_TRUE(formulaireOuvert(ecran));
        EXPECT_TRUE(ecran.operations().empty());
        // The fields must hold exactly what was typed, not a corrected or reformatted number, and
        // the fish quantity must not have moved.
        EXPECT_EQ(ecran.champ("portions")->texte(), QString::fromUtf8(c.portions));
        EXPECT_EQ(textes(ecran), (QStringList{QStringLiteral("riz=") + QString::fromUtf8(c.quantite),
                                              QStringLiteral("poisson=0,2")}));
        EXPECT_EQ(ecran.bouton("creer")->text(), QStringLiteral("Créer la préparation"));
        // The button has to be usable again after the refusal, so the entry can be corrected and
        // sent from the same form.
        EXPECT_TRUE(ecran.bouton("creer")->isEnabled());
    }
}
