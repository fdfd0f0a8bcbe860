/*
 * Follows the loyalty service through one session: absent at first, writing to the open database
 * once the session is ready, and gone after the sign-out.
 */
#include "gestion/droits.h"
#include "session/services_societe.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "fidelite/fidelite_service.h"

#include <gtest/gtest.h>

// The controller holds the service for the company's session only: after the
// sign-out no page may reach a service over the closed company.
TEST(FideliteSession, leServiceVitDuDemarrageDesServicesALaDeconnexion)
{
    BancSession banc;
    EXPECT_EQ(banc.controleur().services(), nullptr);

    banc.pret();
    auto &controleur = banc.controleur();
    ASSERT_NE(controleur.services(), nullptr);
    // This pointer is good for the session only and is not used below the sign-out.
    FideliteService *service = &controleur.services()->fidelite;
    AppDatabase &base = *controleur.db();
    // The right is added after the service was built, and the call below already sees it.
    base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(droits::fidelite_paliers_create));
    const QString uuid = service->creerPalier(
        {.libelle = QStringLiteral("Or"), .seuilPoints = 100, .typeRecompense = QStringLiteral("tombola")});
    const auto ops = base.selectionner(base.outboxOps());
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops.front().type(), QStringLiteral("palier.creer"));
    EXPECT_EQ(ops.front().creeLe(), banc.maintenant);
    EXPECT_EQ(service->prochainPalier(0)->uuid(), uuid);

    // The sign-out is asynchronous; its end is awaited before the services are checked.
    attendre(controleur.deconnecter());
    EXPECT_EQ(controleur.services(), nullptr);
}
