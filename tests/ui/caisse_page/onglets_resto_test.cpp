/*
 * Checks when the till page shows the restaurant tabs and what each tab puts on screen. The first
 * test opens a fresh page per combination of rights and tables and looks for the tab bar. The
 * second walks one page through its tabs, then removes and restores the only table to see the tabs
 * go and come back. No till session is opened, so the sale tab is recognised by the closed till it
 * shows.
 */
#include "tests/ui/caisse_page/ecran_caisse.h"

#include "gestion/droits.h"
#include "tests/support/attendre.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "ui/caisse/caisse_page.h"
#include "ui/resto/commandes_en_cours_page.h"
#include "ui/resto/resto_tables_page.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QToolButton *onglet(EcranCaisse &ecran, const char *valeur)
{
    // Null when the page has no tabs, so callers must know that they are there before using the
    // result.
    return ecran.trouver<QToolButton>(QStringLiteral("onglet-") + QLatin1StringView(valeur));
}

void uneTable(EcranCaisse &ecran)
{
    // The uuid t-1 ends up in the name of the table's card, carte-t-1, which the second test looks
    // for.
    ecran.db().inserer(ecran.db().tablesRestoLocales(),
                       TablesRestoLocalesCompanion::insert(QStringLiteral("t-1"), QStringLiteral("1")));
}

TEST(CaissePageResto, LesOngletsDuRestaurantSuiventLesDroitsOuLesTables)
{
    // The rights listed come on top of the cashier's own, which EcranCaisse grants; an empty list
    // therefore means none of the room's.
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool table;
        bool onglets;
    };
    const Cas cas[] = {
        {"encaisser au restaurant", {droits::restaurants_caisse}, false, true},
        {"prendre des commandes", {droits::resto_vente_create}, false, true},
        {"voir les commandes", {droits::resto_vente_view}, false, true},
        {"encaisser une commande", {droits::resto_caisse_operation}, false, true},
        {"voir les tables", {droits::tables_view}, false, true},
        {"créer des tables", {droits::tables_create}, false, true},
        // Any table shows the room, even to a plain cashier.
        {"sans droit, une table", {}, true, true},
        {"sans droit ni table", {}, false, false},
        // A right of the room's that is none of the six.
        {"réserver seulement", {droits::resto_reservation_create}, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen, with its own session, for each case: the rights and table of one must not
        // show the tabs in the next.
        EcranCaisse ecran;
        ecran.accorder(c.droits);
        if (c.table)
            uneTable(ecran);
        // Opened last, so that the first load already finds the rights and the table.
        ecran.ouvrir();
        EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("ongletsResto")) != nullptr, c.onglets);
        EXPECT_TRUE(ecran.fermee());
        // Without tabs, onglet() would give null and the reads below would crash.
        if (!c.onglets)
            continue;
        QStringList libelles;
        for (const char *valeur : {"vente", "tables", "encours"})
            libelles << onglet(ecran, valeur)->text();
        EXPECT_EQ(libelles, (QStringList{"Vente", "Tables", "En cours"}));
        EXPECT_TRUE(onglet(ecran, "vente")->isChecked());
    }
}

TEST(CaissePageResto, ChaqueOngletMontreSaPageEtPerdreLesOngletsRendLaVente)
{
    EcranCaisse ecran;
    uneTable(ecran);
    CaissePage *page = ecran.ouvrir();
    ASSERT_NE(onglet(ecran, "tables"), nullptr);

    // The page of a tab comes in after the click, hence the wait before looking at it.
    EcranReferentiels::cliquer(onglet(ecran, "tables"));
    ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("restoTables")) != nullptr; },
                            "la salle"));
    // The sale view is no longer in the page at all, since fermee() looks for the widget and not
    // for its visibility.
    EXPECT_FALSE(ecran.fermee());
    EXPECT_TRUE(onglet(ecran, "tables")->isChecked());
    EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("carte-t-1")), nullptr);

    EcranReferentiels::cliquer(onglet(ecran, "encours"));
    ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("commandesEnCours")) != nullptr; },
                            "les commandes en cours"));
    // Changing tab takes the former page away; it is not kept hidden behind the new one.
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("restoTables")), nullptr);
    // Embedded: under the till's own title, none of its own.
    QStringList titres;
    // Searches the whole till page, so a second title brought by the embedded page would make the
    // list two long.
    for (const QLabel *titre : ecran.sommet()->findChildren<QLabel *>(QStringLiteral("titre")))
        titres << titre->text();
    EXPECT_EQ(titres, QStringList{QStringLiteral("Caisse")});

    EcranReferentiels::cliquer(onglet(ecran, "tables"));
    ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("restoTables")) != nullptr; },
                            "la salle"));
    // The last table gone and no right of the room's: the next reload
    // brings the sale back, whatever tab was chosen.
    ecran.db().supprimerTout(ecran.db().tablesRestoLocales());
    // The row was deleted directly in the database, so the test runs the reload itself and waits
    // for its end.
    attendre(page->_recharger());
    ASSERT_TRUE(attendreQue([&] { return ecran.fermee(); }, "la caisse fermée"));
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("ongletsResto")), nullptr);
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("restoTables")), nullptr);

    // The tabs back, the choice made earlier still stands.
    uneTable(ecran);
    attendre(page->_recharger());
    ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("restoTables")) != nullptr; },
                            "la salle de nouveau"));
    // No tab was clicked since the tables went: the page kept the choice while it had no tabs to
    // show.
    EXPECT_TRUE(onglet(ecran, "tables")->isChecked());
}

} // namespace
