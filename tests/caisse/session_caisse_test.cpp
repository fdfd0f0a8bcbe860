/*
 * Checks the till held by a session's services: absent before the session is ready, built on the
 * session's own database, kept as the same object through a reload, and gone after logout.
 */
#include "session/services_societe.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "caisse/caisse_service.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionCaisse, laSessionConstruitUneCaisseAuCodeDuPosteEtLaLacheALaDeconnexion)
{
    BancSession banc;
    // The identifier goes into the store before pret(), because the till takes its code when the
    // services are built: 3f2a9c1e... gives 3F2A.
    banc.appareil.store.valeurs[QStringLiteral("appareil_uuid")]
        = QStringLiteral("3f2a9c1e-1111-4222-8333-444455556666");
    EXPECT_EQ(banc.controleur().services(), nullptr);
    banc.pret();
    auto &controleur = banc.controleur();
    ASSERT_NE(controleur.services(), nullptr);
    CaisseService *caisse = &controleur.services()->caisse;
    EXPECT_EQ(caisse->codeAppareil(), QStringLiteral("3F2A"));

    // The till works on the session's database.
    controleur.db()->ecrireEtat(QStringLiteral("panier_client_uuid"), QStringLiteral("c-1"));
    EXPECT_EQ(caisse->clientPanier(), QStringLiteral("c-1"));

    // Another preparation of the services keeps the same till.
    banc.repondre("GET", QStringLiteral("/sync/referentiels"),
                  ReponseEssai::json(200, {{"societe", {{"code", "SOC"}, {"nom", "Boutique Awa"}}}}));
    attendre(controleur.lancerChargement());
    ASSERT_NE(controleur.services(), nullptr);
    EXPECT_EQ(&controleur.services()->caisse, caisse);

    // From here on the pointer caisse must not be used: the services that held it are gone.
    attendre(controleur.deconnecter());
    EXPECT_EQ(controleur.services(), nullptr);
}

TEST(SessionCaisse, unPosteSansIdentifiantEnFaitUnEtLeGarde)
{
    BancSession banc;
    banc.pret();
    ASSERT_NE(banc.controleur().services(), nullptr);
    CaisseService *caisse = &banc.controleur().services()->caisse;
    // at() throws on a missing key, so this also proves that a new identifier was stored.
    const QString identifiant = banc.appareil.store.valeurs.at(QStringLiteral("appareil_uuid"));
    EXPECT_EQ(caisse->codeAppareil(), CaisseService::codeAppareil(identifiant));
    EXPECT_EQ(caisse->codeAppareil().size(), 4);
}

} // namespace
