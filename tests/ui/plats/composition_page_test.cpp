/*
 * Exercises the page that edits what a dish or a menu is made of, from typing quantities to
 * saving, adding, removing and emptying. Each test opens the page over a seeded EcranPlats
 * session, works its widgets, then compares the lines on screen with the stored rows and the
 * queued operations. Quantities are typed as decimals and stored in thousandths, so 0,25 on screen
 * is 250 in the database. Changes stay on the page until they are saved or the emptying is
 * confirmed, and both of these close the page.
 */
#include "tests/ui/plats/ecran_plats.h"

#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/page_titree.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/fermer_page.h"
#include "ui/plats/composition_page.h"
#include "ui/produits/produit_form_page.h"
#include "ui/listes/choisir_produit_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The narrow no-break space that separates thousands in the amounts shown. An ordinary space would
// look the same in a failure message and still not match.
const QString espace = QString(QChar(0x202F));

// Returns the text exactly as typed, so an invalid entry such as "abc" can be checked as well.
QStringList textes(const std::vector<QLineEdit *> &champs)
{
    QStringList resultat;
    for (QLineEdit *champ : champs)
        resultat << champ->text();
    return resultat;
}

// Tests wait on this turning false to know that a save or an emptying has closed the page.
bool ouverte(const EcranPlats &ecran)
{
    return ecran.dessus<CompositionPage>() != nullptr;
}

// Does not wait: callers read the title and the lines right after, so the page must have them by
// the time it is shown. An unknown uuid is passed on as it is, and the page deals with it.
CompositionPage *ouvrir(EcranPlats &ecran, const char *uuid)
{
    auto *page = new CompositionPage(ecran.banc.controleur(), QString::fromUtf8(uuid));
    ecran.empiler(page);
    return page;
}

// The products the chooser offers, top first.
QStringList offerts(ChoisirProduitPage *choix)
{
    QStringList resultat;
    QListView *liste = choix->findChild<QListView *>(QStringLiteral("liste"));
    // A hidden list offers nothing to the user, whatever its model still holds.
    if (!liste->isVisible())
        return resultat;
    for (int i = 0; i < liste->model()->rowCount(); ++i)
        resultat << liste->model()->index(i, 0).data().toString();
    return resultat;
}

} // namespace

// The stored lines come back as typed quantities; the cost follows each
// keystroke, a text that is no quantity counting nothing; such a text never
// reaches the service, and a good one saves and closes the page.
TEST(CompositionPage, leCoutSuitLaSaisieEtLEnregistrementFermeLaPage)
{
    EcranPlats ecran;
    ouvrir(ecran, "plat");
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Thiéboudienne"));
    EXPECT_EQ(ecran.texte("titreComposants"), QStringLiteral("Composants (ingrédients)"));
    EXPECT_EQ(ecran.libelles(), (QStringList{"Riz", "Huile"}));
    // The stored 250 and 1500 come back as 0,25 and 1,5, with a decimal comma and no trailing
    // zeros.
    EXPECT_EQ(textes(ecran.quantites()), (QStringList{"0,25", "1,5"}));
    EXPECT_EQ(ecran.texte("unite"), QStringLiteral("kg"));
    // The rice counts for 250 and the oil for 500. Doubling the rice to 0,5 gives 500 + 500 =
    // 1000, and "abc" brings its share to zero, leaving 500.
    EXPECT_EQ(ecran.texte("cout"), QStringLiteral("750\u202FF CFA"));
    EXPECT_EQ(ecran.texte("prixVente"), QStringLiteral("3") + espace + QStringLiteral("000\u202FF CFA"));

    EcranReferentiels::retaper(ecran.quantites()[0], QStringLiteral("0,5"));
    EXPECT_EQ(ecran.texte("cout"), QStringLiteral("1") + espace + QStringLiteral("000\u202FF CFA"));
    EcranReferentiels::retaper(ecran.quantites()[0], QStringLiteral("abc"));
    EXPECT_EQ(ecran.texte("cout"), QStringLiteral("500\u202FF CFA"));

    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    // Refused under the faulty line's quantity, which takes the cursor.
    const auto *riz = qobject_cast<ChampTexte *>(ecran.quantites()[0]->parentWidget());
    ASSERT_NE(riz, nullptr);
    EXPECT_EQ(riz->erreur(), QStringLiteral("Quantité invalide pour Riz."));
    EXPECT_EQ(riz->window()->focusWidget(), riz->champ());
    EXPECT_TRUE(ecran.types().isEmpty());
    EXPECT_EQ(textes(ecran.quantites()), (QStringList{"abc", "1,5"}));

    // Goes on from the refused page, which shows that correcting the faulty line is enough to
    // save.
    EcranReferentiels::retaper(ecran.quantites()[0], QStringLiteral("0,5"));
    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    ASSERT_TRUE(attendreQue([&] { return !ouverte(ecran); }, "la page fermée"));
    EXPECT_EQ(ecran.types(), QStringList{QStringLiteral("composition.enregistrer")});
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Composition enregistrée (coût de revient recalculé)."));
    // The typed 0,5 is stored as 500; the untouched oil line is written back as 1500.
    EXPECT_EQ(ecran.composition("plat"), (QStringList{"riz 500", "huile 1500"}));
    // The save also sets the dish's purchase price to the cost last shown, 1000.
    EXPECT_EQ(ecran.stocke("plat").prixAchatMineur(), 1000);
}

// A refusal shows on the red bar; the page stays with its lines as typed and
// nothing is written.
TEST(CompositionPage, unRefusGardeLesLignesSaisies)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        // Run once the page is open, so that the data changes behind lines already loaded.
        std::function<void(EcranPlats &)> avant;
        const char *message;
    };
    const std::vector<Cas> cas = {
        {"un composant devenu inactif", EcranPlats::tousLesDroits,
         [](EcranPlats &ecran) {
             // Only the oil changes status, and it is a line the page already holds, so the save
             // must check the components again.
             ecran.db().mettreAJour(ecran.db().produitsLocaux(), ProduitsLocauxCompanion{.statut = QStringLiteral("in")},
                                    ecran.db().produitsLocaux().uuid().egal(QStringLiteral("huile")));
         },
         "Composant invalide ou non disponible."},
        {"sans droit de modifier les plats", {droits::plats_view, droits::menus_edit}, [](EcranPlats &) {},
         "Vous n'avez pas le droit d'effectuer cette action."},
    };
    for (const auto &[nom, droits, avant, message] : cas) {
        SCOPED_TRACE(nom);
        // A fresh screen for each case, so that no queued operation or message carries over.
        EcranPlats ecran(droits);
        ouvrir(ecran, "plat");
        avant(ecran);
        // Typing 2 over 1,5 makes the screen differ from the store. After the refusal the field
        // must still read 2 while the row still holds 1500.
        EcranReferentiels::retaper(ecran.quantites()[1], QStringLiteral("2"));
        EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
        ASSERT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
        EXPECT_EQ(ecran.texteSnack(), QString::fromUtf8(message));
        EXPECT_TRUE(ouverte(ecran));
        EXPECT_EQ(ecran.libelles(), (QStringList{"Riz", "Huile"}));
        EXPECT_EQ(textes(ecran.quantites()), (QStringList{"0,25", "2"}));
        // The button has to be active again, or the user could not retry after a refusal.
        EXPECT_TRUE(ecran.bouton("enregistrer")->isEnabled());
        EXPECT_TRUE(ecran.types().isEmpty());
        EXPECT_EQ(ecran.composition("plat"), (QStringList{"riz 250", "huile 1500"}));
    }
}

// The chooser offers only what may enter, minus what the page holds; a
// chosen product comes as one unit.
TEST(CompositionPage, ajouterNeProposeQueLesComposantsPossibles)
{
    struct Cas
    {
        const char *parent;
        const char *titre;
        QStringList offerts;
    };
    // The dish already holds rice and oil, so salt is all that is left for it. A menu also takes
    // dishes and Coca, which are not offered to a dish.
    const std::vector<Cas> cas = {
        {"plat", "Ajouter un composant", {"Sel"}},
        {"menu", "Ajouter un article", {"Coca", "Huile", "Riz", "Sel", "Thiéboudienne", "Yassa"}},
    };
    // The third field is bound as attendus so that the function offerts can still be called inside
    // the loop.
    for (const auto &[parent, titre, attendus] : cas) {
        SCOPED_TRACE(parent);
        EcranPlats ecran;
        ouvrir(ecran, parent);
        // Taken before adding, to check that the new line goes last and the others keep their
        // order.
        const QStringList avant = ecran.libelles();
        EcranReferentiels::cliquer(ecran.bouton("ajouter"));
        ChoisirProduitPage *choix = nullptr;
        ASSERT_TRUE(attendreQue([&] { return (choix = ecran.dessus<ChoisirProduitPage>()) != nullptr; }, "le choix"));
        EXPECT_EQ(choix->findChild<QLabel *>(QStringLiteral("titre"))->text(), QString::fromUtf8(titre));
        // Waits for the exact list, since the chooser can be on top before its products are there.
        ASSERT_TRUE(attendreQue([&] { return offerts(choix) == attendus; }, "les produits offerts")) << offerts(choix).join(u',').toStdString();

        // The signal stands in for a click on a row, so the test closes the chooser itself.
        Q_EMIT choix->produitChoisi(QStringLiteral("sel"));
        fermerPage(choix);
        ASSERT_TRUE(attendreQue([&] { return ouverte(ecran) && ecran.libelles() == avant + QStringList{"Sel"}; }, "la ligne"));
        EXPECT_EQ(textes(ecran.quantites()).last(), QStringLiteral("1"));
    }
}

// Emptying asks first, keeps the prices and closes the page; a product
// without stored rows queues nothing yet closes the same way.
TEST(CompositionPage, viderDemandeConfirmationPuisFermeLaPage)
{
    EcranPlats ecran;
    ouvrir(ecran, "plat");
    ASSERT_TRUE(ecran.montre("vider"));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("vider")));
    // Answering no leaves the page open with nothing queued; the same button then asks again.
    ecran.repondre(false);
    EXPECT_TRUE(ecran.types().isEmpty());
    EXPECT_TRUE(ouverte(ecran));

    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("vider")));
    ecran.repondre(true);
    ASSERT_TRUE(attendreQue([&] { return !ouverte(ecran); }, "la page fermée"));
    EXPECT_EQ(ecran.types(), QStringList{QStringLiteral("composition.vider")});
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Composition vidée."));
    EXPECT_TRUE(ecran.composition("plat").isEmpty());
    // The purchase price stays at 750, the cost of the composition that has just been removed.
    EXPECT_EQ(ecran.stocke("plat").prixAchatMineur(), 750);

    // Same session as above, so the queue already holds one emptying; the last check of this test
    // relies on that.
    ouvrir(ecran, "plat-2");
    // With no line there is nothing to empty or save, so one button is hidden and the other
    // disabled.
    EXPECT_FALSE(ecran.montre("vider"));
    EXPECT_EQ(ecran.texte("aucunComposant"), QStringLiteral("Aucun composant."));
    EXPECT_FALSE(ecran.bouton("enregistrer")->isEnabled());
    EcranReferentiels::cliquer(ecran.bouton("ajouter"));
    ChoisirProduitPage *choix = nullptr;
    ASSERT_TRUE(attendreQue([&] { return (choix = ecran.dessus<ChoisirProduitPage>()) != nullptr; }, "le choix"));
    // Adds a line that is never saved. The emptying button appears for it although the database
    // has no row.
    Q_EMIT choix->produitChoisi(QStringLiteral("riz"));
    fermerPage(choix);
    ASSERT_TRUE(attendreQue([&] { return ouverte(ecran) && ecran.montre("vider"); }, "la ligne ajoutée"));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("vider")));
    ecran.repondre(true);
    ASSERT_TRUE(attendreQue([&] { return !ouverte(ecran); }, "la page fermée"));
    // Still a single entry, the one from the first dish: the second emptying queued nothing.
    EXPECT_EQ(ecran.types(), QStringList{QStringLiteral("composition.vider")});
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Composition vidée."));
}

// Removing every line leaves nothing to save nor to empty; a menu names
// its lines its own way; the edit button opens the product's form.
TEST(CompositionPage, retirerLesLignesEtModifierLeProduit)
{
    EcranPlats ecran;
    // Added before the page opens, so that the menu has one line to remove.
    ecran.ligne("c-3", "menu", "plat", 1000);
    ouvrir(ecran, "menu");
    EXPECT_EQ(ecran.texte("titreComposants"), QStringLiteral("Plats et articles du menu"));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("retirer")));
    ASSERT_TRUE(attendreQue([&] { return ecran.libelles().isEmpty(); }, "la ligne retirée"));
    EXPECT_EQ(ecran.texte("aucunComposant"), QStringLiteral("Aucun composant."));
    EXPECT_FALSE(ecran.bouton("enregistrer")->isEnabled());
    EXPECT_FALSE(ecran.montre("vider"));
    // Removing a line touches only the page; the stored row is still there because nothing was
    // saved.
    EXPECT_EQ(ecran.composition("menu"), QStringList{QStringLiteral("plat 1000")});

    auto *modifier = ecran.trouver<QToolButton>(QStringLiteral("modifierProduit"));
    EXPECT_EQ(modifier->toolTip(), QStringLiteral("Modifier le produit (prix de vente...)"));
    EcranReferentiels::cliquer(modifier);
    ASSERT_TRUE(attendreQue([&] { return ecran.dessus<ProduitFormPage>() != nullptr; }, "la fiche produit"));
    // The form must open on the existing product, not as a blank one for creation.
    EXPECT_FALSE(ecran.dessus<ProduitFormPage>()->_creation());
}

TEST(CompositionPage, unProduitInconnuLeDit)
{
    EcranPlats ecran;
    // No product has this uuid, so the page falls back on its general title and shows a message in
    // place of the lines.
    ouvrir(ecran, "absent");
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Composition"));
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Produit introuvable."));
}
