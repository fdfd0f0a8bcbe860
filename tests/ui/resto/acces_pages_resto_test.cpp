/*
 * Checks that the restaurant pages are offered according to the user's rights, from two places:
 * the side menu and the "Plus" menu of the till's room. One table of cases feeds both tests, each
 * case giving the rights held and the entries expected in order. Each test first compares the
 * whole list, so an entry too many fails as surely as a missing one, then opens the pages one by
 * one.
 */
#include "tests/ui/caisse_page/ecran_caisse.h"
#include "tests/ui/navigation/ecran_menu.h"

#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "socle/widgets/navigateur.h"
#include "ui/navigation/cadre_navigation.h"

#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A restaurant page, and the name of the page it opens.
struct Entree
{
    // The label is compared with the menu's text, accents included.
    const char *libelle;
    // The object name of the page, compared with the one on top after opening.
    const char *page;
};

const Entree reservations{"Réservations", "reservations"};
const Entree preparations{"Préparations de plats", "preparations"};
const Entree avoirs{"Avoirs", "avoirs"};
const Entree motifs{"Motifs d'annulation", "motifsAnnulation"};
const Entree plats{"Plats et menus", "platsMenus"};

struct Cas
{
    // Traced on failure to tell which set of rights was in play.
    const char *nom;
    // The full set granted for the case, not an addition to the previous one.
    QStringList droits;
    // In the menus' order: the room's "Plus", the side menu's group.
    std::vector<Entree> plus;
    std::vector<Entree> lateral;
};

// Single rights come first, showing that viewing or creating is each enough for the reservations.
// The last case combines them to fix the order: the side menu puts the dishes between preparations
// and credit notes, while "Plus" leaves them out. Its dishes come from plats_view, where the case
// before used menus_view, so either right opens that page.
const std::vector<Cas> cas = {
    {"aucun code du restaurant", {droits::vente_create}, {}, {}},
    {"générer des avoirs seulement", {droits::resto_ventes_generer_avoir}, {avoirs}, {avoirs}},
    {"gérer les motifs", {droits::resto_motifs_annulation_manage}, {motifs}, {motifs}},
    {"voir les réservations", {droits::resto_reservation_view}, {reservations}, {reservations}},
    {"créer des réservations", {droits::resto_reservation_create}, {reservations}, {reservations}},
    {"valider des préparations", {droits::resto_preparation_valider}, {preparations}, {preparations}},
    // The dishes are reached from the side menu only.
    {"voir les menus", {droits::menus_view}, {}, {plats}},
    {"tous",
     {droits::resto_reservation_view, droits::resto_reservation_create, droits::resto_preparation_view,
      droits::resto_preparation_create, droits::resto_preparation_valider, droits::resto_ventes_generer_avoir,
      droits::resto_motifs_annulation_manage, droits::plats_view},
     {reservations, preparations, avoirs, motifs},
     {reservations, preparations, plats, avoirs, motifs}},
};

// Turns entries into the plain list of texts that menus are compared with; no entries give an
// empty list.
QStringList libelles(const std::vector<Entree> &entrees)
{
    QStringList textes;
    for (const Entree &entree : entrees)
        textes << QString::fromUtf8(entree.libelle);
    return textes;
}

TEST(AccesPagesResto, LeMenuLateralMeneAChaquePageDuRestaurantSelonSesDroits)
{
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranMenu ecran({.droits = c.droits});
        ecran.afficher(1280);
        const auto groupes = EcranMenu::groupes(ecran.cadre->panneau());
        // Stays empty when the group is absent from the panel, which is what a case without
        // restaurant rights expects.
        QStringList salle;
        for (const auto &[groupe, rubriques] : groupes)
            if (groupe == QStringLiteral("Salle et cuisine"))
                salle = rubriques;
        EXPECT_EQ(salle, libelles(c.lateral));
        for (const Entree &entree : c.lateral) {
            SCOPED_TRACE(entree.libelle);
            EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Salle et cuisine"),
                                       QString::fromUtf8(entree.libelle));
            // Here the screen gives the name of the top page, so the comparison is with text and
            // not with a widget.
            EXPECT_EQ(ecran.sommet(), QLatin1StringView(entree.page));
        }
    }
}

TEST(AccesPagesResto, LaSalleDeLaCaisseMeneParPlusAChaquePageDuRestaurantSelonSesDroits)
{
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCaisse ecran;
        ecran.accorder(c.droits);
        // A table shows the room to whoever holds none of its codes.
        ecran.db().inserer(ecran.db().tablesRestoLocales(),
                           TablesRestoLocalesCompanion::insert(QStringLiteral("t-1"), QStringLiteral("1")));
        ecran.ouvrir();
        EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("onglet-tables")));
        ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("restoTables")) != nullptr; }, "la salle"));
        // Kept to recognise the very same page after each return.
        QWidget *caisse = ecran.sommet();
        auto *plus = ecran.trouver<QToolButton>(QStringLiteral("plus"));
        // The button must exist even when the case expects no entry; its menu is then empty.
        ASSERT_NE(plus, nullptr);
        QStringList offertes;
        for (const QAction *action : plus->menu()->actions())
            offertes << action->text();
        EXPECT_EQ(offertes, libelles(c.plus));
        for (size_t i = 0; i < c.plus.size(); ++i) {
            SCOPED_TRACE(c.plus[i].libelle);
            // The action is triggered directly, so no popup has to open. Its index matches c.plus
            // because the order was compared above.
            plus->menu()->actions().at(static_cast<qsizetype>(i))->trigger();
            ASSERT_TRUE(attendreQue([&] { return ecran.sommet()->objectName() == QLatin1StringView(c.plus[i].page); },
                                    "la page ouverte"));
            ecran.navigateur->retour();
            // Going back must reveal the same till page, not a new one, before the next entry is
            // tried from its menu.
            ASSERT_TRUE(attendreQue([&] { return ecran.sommet() == caisse; }, "la caisse"));
        }
    }
}

} // namespace
