/*
 * Checks the treasury menu from both sides: which rows a right brings, and which page a click on a
 * row leads to. Each case builds its own screen with its own rights, shows a fresh menu page and
 * waits for it to load before looking at it. The first test compares the row names as a whole
 * list, so their order counts too. The second clicks one row and polls until the expected page is
 * found.
 */
#include "tests/ui/tresorerie/ecran_tresorerie.h"

#include "tests/support/attendre_que.h"
#include "ui/commun/ligne_compte.h"
#include "ui/rapports/rapport_page.h"
#include "ui/tresorerie/tresorerie_menu_page.h"
#include "ui/tresorerie/versements_page.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Names the rows found under the "entrees" container, in the order the widget tree yields them. A
// missing container gives an empty list, which is also what a user without treasury rights
// expects, so that case checks the empty-screen text as well.
QStringList entrees(EcranTresorerie &ecran)
{
    QStringList noms;
    auto *liste = ecran.trouver<QWidget>(QStringLiteral("entrees"));
    if (!liste)
        return noms;
    for (LigneCompte *ligne : liste->findChildren<LigneCompte *>())
        noms << ligne->objectName();
    return noms;
}

TEST(TresorerieMenuPage, LesEntreesSuiventLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QStringList entrees;
    };
    // Each case grants a single right, so a row that appears can come from that right alone.
    // Rights overlap: "depenses-periode" comes with "depenses.view", "tresorerie.view" or
    // "reports.view".
    const std::vector<Cas> cas = {
        {"aucun droit de tresorerie", {"products.view"}, {}},
        {"voir les depenses", {"depenses.view"},
         {"depenses", "categoriesDepense", "depenses-categories", "depenses-periode"}},
        {"saisir des depenses", {"depenses.create"}, {"depenses"}},
        {"renommer les categories", {"type_depenses.update"}, {"categoriesDepense"}},
        {"voir la tresorerie", {"tresorerie.view"},
         {"tresorerie", "creances", "dettes", "paiementsClients", "paiementsFournisseurs", "compte-exploitation",
          "depenses-categories", "depenses-periode"}},
        {"le compte d'exploitation", {"comptes.exploitation"}, {"compte-exploitation"}},
        {"les rapports", {"reports.view"}, {"depenses-categories", "depenses-periode"}},
        {"encaisser les credits", {"ventes.encaisser_credit"}, {"creances", "paiementsClients"}},
        {"payer les dettes", {"tresorerie.payer_dettes"}, {"dettes", "paiementsFournisseurs"}},
        {"verser seulement", {"versements.create"}, {"versements"}},
        {"voir la tresorerie generale", {"tresorerie_generale.view"}, {"coffresBanques", "versements"}},
        {"valider", {"tresorerie_generale.valider"}, {"coffresBanques", "versements"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTresorerie ecran(c.droits);
        ecran.afficher(new TresorerieMenuPage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.attendreChargement());
        EXPECT_EQ(entrees(ecran), c.entrees);
        if (c.entrees.isEmpty()) {
            EXPECT_EQ(ecran.textes("ecranVide"),
                      QStringList{QStringLiteral("Votre groupe de droits ne donne accès à aucune fonction de trésorerie.")});
        }
    }
}

TEST(TresorerieMenuPage, UneEntreeOuvreSaPage)
{
    struct Cas
    {
        const char *entree;
        // Called again at each poll after the click, so it must give false, not crash, while the
        // page is not there yet.
        std::function<bool(EcranTresorerie &)> ouverte;
    };
    const Cas cas[] = {
        {"versements", [](EcranTresorerie &e) { return e.page<VersementsPage>() != nullptr; }},
        {"creances", [](EcranTresorerie &e) { return e.sommet()->objectName() == QStringLiteral("creances"); }},
        {"paiementsFournisseurs",
         [](EcranTresorerie &e) { return e.sommet()->objectName() == QStringLiteral("paiementsFournisseurs"); }},
        {"categoriesDepense", [](EcranTresorerie &e) { return e.sommet()->objectName() == QStringLiteral("categoriesDepense"); }},
        {"depenses-periode",
         [](EcranTresorerie &e) {
             // The same page class serves several reports, so finding it is not enough: its key
             // tells which report was opened.
             const auto *rapport = e.page<RapportPage>();
             return rapport && rapport->entree().cle == QStringLiteral("depenses-periode");
         }},
        {"tresorerie",
         [](EcranTresorerie &e) {
             const auto *rapport = e.page<RapportPage>();
             return rapport && rapport->entree().cle == QStringLiteral("tresorerie");
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.entree);
        // Together these rights bring all the rows tried below: "tresorerie.view" brings
        // "creances" and "paiementsFournisseurs", for instance, and "depenses.view" brings
        // "categoriesDepense".
        EcranTresorerie ecran({"versements.view", "tresorerie.view", "depenses.view"});
        ecran.afficher(new TresorerieMenuPage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.attendreChargement());
        auto *entree = ecran.trouver<LigneCompte>(QString::fromUtf8(c.entree));
        ASSERT_TRUE(attendreCliquable(entree));
        QTest::mouseClick(entree, Qt::LeftButton);
        EXPECT_TRUE(BancSession::attendreQue([&] { return c.ouverte(ecran); }));
    }
}

} // namespace
