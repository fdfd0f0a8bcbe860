/*
 * Checks that the tiles of the management page follow the rights stored in the local database.
 * Each test opens a GestionPage over an EcranGestion holding chosen codes, then compares the
 * visible titles read by tuiles with the expected list. The rights are set before the page is
 * built, removed while another page covers it, or added while it is on show, so both the first
 * build and the later refreshes are covered.
 */
#include "tests/ui/gestion/ecran_gestion.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/commun/ligne_compte.h"
#include "ui/gestion/gestion_page.h"
#include "socle/widgets/navigateur.h"

#include <QLabel>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;

// The titles of the tiles shown, in order.
std::vector<QString> tuiles(const QWidget *page)
{
    std::vector<QString> titres;
    // LigneCompte has no meta-object of its own: findChildren would take any widget for one.
    for (const auto *bouton : page->findChildren<QAbstractButton *>()) {
        const auto *ligne = dynamic_cast<const LigneCompte *>(bouton);
        // Visibility is asked relative to the page, so a tile hidden inside it is left out whether
        // or not the page itself is on screen.
        if (ligne && ligne->isVisibleTo(page))
            titres.push_back(ligne->titre()->text());
    }
    return titres;
}

TEST(GestionPage, LesTuilesSuiventLesCodesDeLUtilisateur)
{
    // Each row gives the codes held and the exact titles expected, in display order. One code can
    // open several tiles: societe_view alone gives three. Some codes open none, such as the two
    // deletion codes for suppliers and orders, and these rows expect an empty list.
    struct Cas
    {
        const char *nom;
        QStringList droits;
        std::vector<QString> titres;
    };
    const Cas cas[] = {
        {"societe.view seul", {droits::societe_view},
         {QStringLiteral("Identité de la société"), QStringLiteral("Paramètres"), QStringLiteral("Magasins")}},
        {"les categories avec le double d", {droits::prodducts_categorie_edit}, {QStringLiteral("Catégories")}},
        {"produits et clients",
         {droits::products_view, droits::clients_view, droits::users_view,
          droits::groups_view, droits::products_familles},
         {QStringLiteral("Produits"), QStringLiteral("Familles"), QStringLiteral("Clients"), QStringLiteral("Utilisateurs"),
          QStringLiteral("Groupes de droits")}},
        {"fournisseurs et commandes", {droits::fournisseurs_create, droits::commandes_view},
         {QStringLiteral("Stocks et approvisionnements"), QStringLiteral("Fournisseurs"),
          QStringLiteral("Commandes fournisseurs")}},
        {"les suppressions d'achats seules", {droits::fournisseurs_delete, droits::commandes_delete}, {}},
        {"un code voisin n'ouvre rien", {droits::products_famille_delete}, {}},
        {"aucun code", {}, {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each row, so that the codes of one case do not add to those of the
        // next.
        EcranGestion ecran(c.droits);
        auto *page = new GestionPage(ecran.banc.controleur());
        ecran.afficher(page);
        EXPECT_THAT(tuiles(page), ElementsAreArray(c.titres));
        const auto *vide = page->findChild<QLabel *>(QStringLiteral("ecranVide"));
        // The empty-page message must be there exactly when no tile is expected; a page showing
        // both, or neither, fails.
        EXPECT_EQ(vide != nullptr, c.titres.empty());
        if (vide) {
            EXPECT_EQ(vide->text(), QStringLiteral("Votre groupe de droits ne donne accès à aucun module de gestion."));
        }
    }
}

TEST(GestionPage, UneTuileOuvreSaPageEtLeRetourMontreLesDroitsRafraichis)
{
    EcranGestion ecran({droits::societe_view});
    auto *page = new GestionPage(ecran.banc.controleur());
    ecran.afficher(page);
    auto *parametres = page->findChild<QAbstractButton *>(QStringLiteral("parametres"));
    ASSERT_NE(parametres, nullptr);
    QTest::mouseClick(parametres, Qt::LeftButton);
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("parametres"));

    // A synchronisation took the code away meanwhile.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    // The rights were deleted behind the open page, so the tiles can only vanish if coming back
    // makes the list follow the database again. The same page object must be on top, not a new
    // one.
    ecran.navigateur->retour();
    EXPECT_EQ(ecran.sommet(), page);
    EXPECT_TRUE(tuiles(page).empty());
}

// Rights written after the page was built, as the reference data bring them
// after a change of user.
TEST(GestionPage, LesTuilesSuiventLesDroitsDesQuIlsSontEcrits)
{
    EcranGestion ecran(QStringList{});
    auto *page = new GestionPage(ecran.banc.controleur());
    ecran.afficher(page);
    // Checked first, so that the tiles found at the end can only come from the row inserted below.
    ASSERT_TRUE(tuiles(page).empty());

    ecran.db().inserer(ecran.db().droitsLocaux(), DroitsLocauxCompanion::insert(droits::societe_view));
    const std::vector<QString> attendues = {QStringLiteral("Identité de la société"), QStringLiteral("Paramètres"),
                                            QStringLiteral("Magasins")};
    // Nothing here reopens or rebuilds the page: it has to react to the write. The test waits
    // because the refresh need not be finished when the insertion returns.
    EXPECT_TRUE(BancSession::attendreQue([&] { return tuiles(page) == attendues; }));
}

} // namespace
