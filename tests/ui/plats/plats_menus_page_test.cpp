/*
 * Drives the two-tab page of dishes and menus and checks its rows, its empty text, its create
 * buttons and the pages it opens. Tests build a fixture with chosen rights, change the tables or
 * go through the service, then open the page and read the widgets. The page follows the database
 * asynchronously, so checks on rows and opened pages wait for a condition before they compare
 * exact texts.
 */
#include "session/services_societe.h"
#include "tests/ui/plats/ecran_plats.h"

#include "gestion/droits.h"
#include "resto/plats_service.h"
#include "session/session_controller.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/referentiels/couleur_icone.h"
#include "ui/navigation/rubriques_menu.h"
#include "ui/plats/composition_page.h"
#include "ui/plats/plats_menus_page.h"
#include "ui/produits/produit_form_page.h"

#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Narrow no-break space, expected between thousands and before the currency: an ordinary space
// would not compare equal.
const QString espace = QString(QChar(0x202F));

// The colour of the icon's stroke: a pixel fully covered by it.

// The rows of the tab shown, top first.
std::vector<LigneCompte *> visibles(const EcranPlats &ecran)
{
    // The rows of the tab behind are not visible to Qt, so the filter keeps those of the current
    // tab, in the order lignes() gives them.
    std::vector<LigneCompte *> resultat;
    for (LigneCompte *ligne : ecran.lignes())
        if (ligne->isVisible())
            resultat.push_back(ligne);
    return resultat;
}

std::vector<std::pair<QString, QString>> rangees(const EcranPlats &ecran)
{
    std::vector<std::pair<QString, QString>> resultat;
    for (LigneCompte *ligne : visibles(ecran))
        resultat.emplace_back(EcranReferentiels::titre(ligne), EcranReferentiels::sousTitre(ligne));
    return resultat;
}

PlatsMenusPage *ouvrir(EcranPlats &ecran, int onglet = 0)
{
    auto *page = new PlatsMenusPage(ecran.banc.controleur());
    ecran.empiler(page);
    // The tab changes once empiler has seen some content, which may be the first tab's: a test on
    // the second tab still has to wait for its own text.
    page->onglets()->setCurrentIndex(onglet);
    return page;
}

} // namespace

// Each dish tells how far its composition goes, at its cost and sale price,
// its icon green once composed; a change still waiting shows its badge.
TEST(PlatsMenusPage, lesPlatsDisentLeurCompositionEtLeurCoutDeRevient)
{
    EcranPlats ecran;
    const char *const attieke = "5b1c9e2a-7d3f-4a6b-8c2e-1f0a9b8c7d6e";
    ecran.produit(attieke, "Attiéké poisson", "Plat", {.prixVenteMineur = 2000});
    // Four dishes are now stored but three rows are expected: this status keeps a dish off the
    // list.
    ecran.produit("plat-vieux", "Ancien plat", "Plat", {.statut = QStringLiteral("in")});
    PlatsMenusPage *page = ouvrir(ecran);
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Plats et menus"));
    ASSERT_EQ(page->onglets()->count(), 2);
    EXPECT_EQ(page->onglets()->tabText(0), QStringLiteral("Plats"));
    EXPECT_EQ(page->onglets()->tabText(1), QStringLiteral("Menus"));
    // Saved here, not yet sent.
    ecran.banc.controleur().services()->plats.enregistrer(QString::fromUtf8(attieke), {{QStringLiteral("sel"), 10}});

    using Rangees = std::vector<std::pair<QString, QString>>;
    // The row is listed before the save reaches it, so the count alone is not enough: the wait
    // also asks for the badge.
    ASSERT_TRUE(attendreQue([&] { return rangees(ecran).size() == 3 && EcranReferentiels::enAttente(visibles(ecran)[0]); },
                            "les plats suivis"));
    // Rows are expected in label order, and a dish without composition shows no cost at all rather
    // than a zero.
    EXPECT_EQ(rangees(ecran),
              (Rangees{{QStringLiteral("Attiéké poisson"),
                        QStringLiteral("1 composant  -  coût 5\u202FF CFA  -  vente 2") + espace + QStringLiteral("000\u202FF CFA")},
                       {QStringLiteral("Thiéboudienne"), QStringLiteral("2 composants  -  coût 750\u202FF CFA  -  vente 3")
                                                              + espace + QStringLiteral("000\u202FF CFA")},
                       {QStringLiteral("Yassa"), QStringLiteral("À composer  -  vente 2") + espace + QStringLiteral("500\u202FF CFA")}}));
    const auto lignes = visibles(ecran);
    EXPECT_EQ(couleurIcone(lignes[1]), QColor(0xFF198754));
    EXPECT_EQ(couleurIcone(lignes[2]), QColor(0xFF6C757D));
    // The fixture wrote this composition straight into the tables, not through the service, so
    // nothing waits to be sent.
    EXPECT_FALSE(EcranReferentiels::enAttente(lignes[1]));

    // A composition written by the pull shows at once, though no product changed.
    ecran.ligne("c-9", "plat-2", "sel", 10);
    // Yassa's subtitle must turn from "À composer" to "1 composant". The size is checked first, so
    // that index 2 exists when it is read.
    ASSERT_TRUE(attendreQue([&] { return rangees(ecran).size() == 3 && rangees(ecran)[2].second.startsWith(u'1'); },
                            "le plat composé"));

    EcranReferentiels::cliquer(visibles(ecran)[1]);
    // The title is part of the condition because it tells which dish was opened, not just that a
    // composition page came up.
    ASSERT_TRUE(attendreQue([&] {
        return ecran.dessus<CompositionPage>() != nullptr && ecran.titrePage() == QStringLiteral("Thiéboudienne");
    }, "la composition du plat touché"));
}

TEST(PlatsMenusPage, sansMenuLOngletLeDitEtInviteACreerLeProduit)
{
    EcranPlats ecran;
    // Removes the one menu of the fixture, which leaves the second tab empty.
    ecran.db().supprimer(ecran.db().produitsLocaux(), ecran.db().produitsLocaux().uuid().egal(QStringLiteral("menu")));
    ouvrir(ecran, 1);
    // Waits on the beginning of the text, then compares it whole, so that a wording change fails
    // with both texts displayed.
    ASSERT_TRUE(attendreQue([&] { return ecran.texte("ecranVide").startsWith(u"Aucun menu"); }, "le texte vide"));
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Aucun menu. Créez un produit de type « Menu », puis composez-le."));
}

// A new dish or menu needs its own create right and the products' one.
TEST(PlatsMenusPage, leBoutonNouveauSuitLesDroitsDeCreation)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool plat;
        bool menu;
    };
    // Either create right alone shows no button, and edit rights do not replace the dish or menu
    // create right even beside the products' one.
    const std::vector<Cas> cas = {
        {"tous les droits", EcranPlats::tousLesDroits, true, true},
        {"les plats sans les produits", {droits::plats_create, droits::menus_create}, false, false},
        {"les produits et les plats", {droits::plats_create, droits::products_create}, true, false},
        {"les produits et les menus", {droits::menus_create, droits::products_create}, false, true},
        {"modifier seulement", {droits::plats_edit, droits::menus_edit, droits::products_create}, false, false},
    };
    for (const auto &[nom, droits, plat, menu] : cas) {
        SCOPED_TRACE(nom);
        // The rights are set when the fixture is built, so each case needs its own.
        EcranPlats ecran(droits);
        PlatsMenusPage *page = ouvrir(ecran);
        EXPECT_EQ(ecran.montre("nouveauPlat"), plat);
        // A button also depends on the tab shown: with all the rights, the other tab's button must
        // still be hidden.
        EXPECT_FALSE(ecran.montre("nouveauMenu"));
        page->onglets()->setCurrentIndex(1);
        EXPECT_FALSE(ecran.montre("nouveauPlat"));
        EXPECT_EQ(ecran.montre("nouveauMenu"), menu);
    }
}

// The product form opens on a new product of the tab's type, among the four.
TEST(PlatsMenusPage, nouveauMenuOuvreLaFicheProduitDeTypeMenu)
{
    EcranPlats ecran;
    PlatsMenusPage *page = ouvrir(ecran);
    page->onglets()->setCurrentIndex(1);
    auto *nouveau = page->findChild<QToolButton *>(QStringLiteral("nouveauMenu"));
    EXPECT_EQ(nouveau->text(), QStringLiteral("Nouveau menu"));
    EcranReferentiels::cliquer(nouveau);
    ASSERT_TRUE(attendreQue([&] { return ecran.dessus<ProduitFormPage>() != nullptr; }, "la fiche produit"));
    auto *fiche = ecran.dessus<ProduitFormPage>();
    EXPECT_TRUE(fiche->_creation());
    QComboBox *type = nullptr;
    // The page is on top before its fields exist. The assignment inside the condition keeps the
    // pointer found by the last try.
    ASSERT_TRUE(attendreQue([&] { return (type = fiche->findChild<QComboBox *>(QStringLiteral("type"))) != nullptr; },
                            "le formulaire"));
    EXPECT_EQ(type->currentData().toString(), QStringLiteral("Menu"));
    QStringList types;
    for (int i = 0; i < type->count(); ++i)
        types << type->itemData(i).toString();
    // The item data are compared, not the captions, and in order: a type added, removed or moved
    // fails here.
    EXPECT_EQ(types, (QStringList{"Simple", "Plat", "Menu", "composant"}));
}

// The side menu's entry opens the page for a holder of any of its codes.
TEST(PlatsMenusPage, laRubriqueDuMenuLateralOuvreLaPage)
{
    // Bound to a name because rubrique points inside it: the groups must outlive the loop, even if
    // the function returns them by value.
    const auto &groupes = groupesMenu();
    const RubriqueMenu *rubrique = nullptr;
    for (const auto &groupe : groupes)
        for (const auto &r : groupe.rubriques)
            if (r.titre == QStringLiteral("Plats et menus"))
                rubrique = &r;
    ASSERT_NE(rubrique, nullptr);
    ASSERT_TRUE(bool(rubrique->page));
    // One view right, the menus' one, must be enough to open the page that also lists the dishes.
    EcranPlats ecran({droits::menus_view});
    ecran.empiler(rubrique->page(ecran.banc.controleur()));
    EXPECT_NE(ecran.dessus<PlatsMenusPage>(), nullptr);
}
