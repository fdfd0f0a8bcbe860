#include "resto/resto_service.h"
#include "resto/resto_suite_service.h"
#include "session/services_societe.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"

#include <gtest/gtest.h>

// The controller holds the dining room for the company's session only, over
// that session's till: after the sign-out no page may reach it.
TEST(RestoSession, leServiceVitDuDemarrageDesServicesALaDeconnexion)
{
    BancSession banc;
    EXPECT_EQ(banc.controleur().services(), nullptr);

    banc.pret();
    auto &controleur = banc.controleur();
    ASSERT_NE(controleur.services(), nullptr);
    RestoService *service = &controleur.services()->resto;
    AppDatabase &base = *controleur.db();
    base.inserer(base.tablesRestoLocales(), TablesRestoLocalesCompanion::insert(QStringLiteral("t-1"), QStringLiteral("4")));
    EXPECT_EQ(service->lignes(QStringLiteral("c-absente")).size(), 0u);
    EXPECT_FALSE(service->commandeActiveDeTable(QStringLiteral("t-1")));

    EXPECT_FALSE(controleur.services()->restoSuite.reservation(QStringLiteral("r-absente")));

    attendre(controleur.deconnecter());
    EXPECT_EQ(controleur.services(), nullptr);
}
