/*
 * Checks that, with the right stocks_reserve_gerer, the last group of the side menu holds exactly
 * three entries in a fixed order, and that clicking each one brings its own page to the top.
 */
#include "tests/ui/navigation/ecran_menu.h"

#include "tests/support/impression.h"
#include "gestion/droits.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"

#include <gtest/gtest.h>

TEST(MenuNotifications, LesEntreesDeLaGestionAvanceeOuvrentLeursPages)
{
    struct Cas {
        const char *rubrique;
        const char *page;
    };
    EcranMenu ecran({.droits = {droits::stocks_reserve_gerer}});
    ecran.afficher(1280);
    const auto groupes = EcranMenu::groupes(ecran.cadre->panneau());
    // back() needs at least one group, so an empty menu has to stop the test here.
    ASSERT_FALSE(groupes.empty());
    EXPECT_EQ(groupes.back(),
              (std::pair {QStringLiteral("Gestion avancée"),
                          QStringList {QStringLiteral("Notifications"), QStringLiteral("Mes autorisations de retrait"),
                                       QStringLiteral("Réserve de produits (coffre)")}}));
    for (const Cas &cas :
         {Cas {"Notifications", "notificationsPage"}, Cas {"Mes autorisations de retrait", "mesAutorisationsPage"},
          Cas {"Réserve de produits (coffre)", "reserveGestionPage"}}) {
        SCOPED_TRACE(cas.rubrique);
        EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Gestion avancée"),
                                   QString::fromUtf8(cas.rubrique));
        // Pages are told apart by their names, so two entries leading to the same page would fail.
        EXPECT_EQ(ecran.sommet(), QLatin1StringView(cas.page));
    }
}
