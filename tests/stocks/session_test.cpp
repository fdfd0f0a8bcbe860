#include "session/services_societe.h"
#include "stocks/stocks_service.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"

#include <gtest/gtest.h>

// The controller holds the service for the company's session only: after the
// sign-out no page may reach a service over the closed company.
TEST(StocksSession, leServiceVitDuDemarrageDesServicesALaDeconnexion)
{
    BancSession banc;
    EXPECT_EQ(banc.controleur().services(), nullptr);

    banc.pret();
    auto &controleur = banc.controleur();
    ASSERT_NE(controleur.services(), nullptr);
    StocksService *service = &controleur.services()->stocks;
    AppDatabase &base = *controleur.db();
    base.inserer(base.produitsLocaux(),
                 ProduitsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Riz"), {.stockMilli = 4000}));
    EXPECT_EQ(service->stockAffiche(QStringLiteral("p-1")), 4000);

    attendre(controleur.deconnecter());
    EXPECT_EQ(controleur.services(), nullptr);
}
