#include "resto/resto_service.h"
#include "resto/resto_suite_service.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"

#include <gtest/gtest.h>

// The controller holds the dining room for the company's session only, over
// that session's till: after the sign-out no page may reach it.
TEST(RestoSession, leServiceVitDuDemarrageDesServicesALaDeconnexion)
{
    BancSession banc;
    EXPECT_EQ(banc.controleur().resto(), nullptr);

    banc.pret();
    auto &controleur = banc.controleur();
    RestoService *service = controleur.resto();
    ASSERT_NE(service, nullptr);
    ASSERT_NE(controleur.caisse(), nullptr);
    AppDatabase &base = *controleur.db();
    base.inserer(base.tablesRestoLocales(), TablesRestoLocalesCompanion::insert(QStringLiteral("t-1"), QStringLiteral("4")));
    EXPECT_EQ(service->lignes(QStringLiteral("c-absente")).size(), 0u);
    EXPECT_FALSE(service->commandeActiveDeTable(QStringLiteral("t-1")));

    ASSERT_NE(controleur.restoSuite(), nullptr);
    EXPECT_FALSE(controleur.restoSuite()->reservation(QStringLiteral("r-absente")));

    attendre(controleur.deconnecter());
    EXPECT_EQ(controleur.resto(), nullptr);
    EXPECT_EQ(controleur.restoSuite(), nullptr);
}
