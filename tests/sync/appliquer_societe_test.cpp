/*
 * Applies server records to the local company tables, then reads the database back to see what was
 * stored, removed or refused. Two tests call the record function directly through the fixture,
 * where the returned flag tells whether the table was recognised. The third passes a whole page
 * through appliquerChangements, which counts what it applied and what it could not read.
 */
#include "tests/support/app_temporaire.h"
#include "sync/appliquer_changements.h"
#include "sync/appliquer_societe.h"
#include "domain/nombre_decimal.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

class SocieteEssai : public testing::Test
{
protected:
    bool appliquer(const char *table, const char *uuid, bool suppression, const Json &donnees)
    {
        // With decimalesBase at 2, a server amount of 12.5 is stored as 1250 minor units, the
        // value the first test expects.
        const ConversionsServeur conversions{
            .decimal = &NombreDecimal::depuisServeur, .decimalesBase = 2, .maintenant = app.maintenant};
        return appliquerEnregistrementSociete(base, conversions, QString::fromUtf8(table), QString::fromUtf8(uuid),
                                              suppression, donnees);
    }

    AppTemporaire app;
    // Bound to app, so it must stay declared after it: members are initialised in declaration
    // order.
    AppDatabase &base = app.base();
};

TEST_F(SocieteEssai, unMouvementSeSupprimeParSonUuidQuelleQueSoitSaNature)
{
    const Json mouvement = {{"type", "entree"}, {"sens", "entree"}, {"montant", 12.5}};
    EXPECT_TRUE(appliquer("mouvements_coffre", "m-1", false, mouvement));
    EXPECT_TRUE(appliquer("mouvements_compte", "m-2", false, mouvement));
    const auto stockes = base.selectionner(base.mouvementsTresorerieLocaux(), {});
    ASSERT_EQ(stockes.size(), 2u);
    EXPECT_EQ(stockes[0].montantMineur(), 1250);

    // The server names the movement by uuid alone, under a table of another nature.
    EXPECT_TRUE(appliquer("mouvements_guichet", "m-1", true, nullptr));
    const auto restants = base.selectionner(base.mouvementsTresorerieLocaux(), {});
    ASSERT_EQ(restants.size(), 1u);
    EXPECT_EQ(restants[0].uuid(), QStringLiteral("m-2"));
}

TEST_F(SocieteEssai, uneTableInconnueNestPasTraitee)
{
    EXPECT_FALSE(appliquer("familles", "f-1", false, {{"nom", "Boissons"}}));
    // This name begins like a known table, so a comparison on the beginning alone would wrongly
    // accept it.
    EXPECT_FALSE(appliquer("coffres_forts; --", "c-1", false, Json::object()));
    EXPECT_TRUE(base.selectionner(base.famillesLocales(), {}).empty());
    EXPECT_TRUE(base.selectionner(base.coffresLocaux(), {}).empty());
}

TEST_F(SocieteEssai, laPageDuServeurPasseLesTablesDeLaSocieteAuMemeFrame)
{
    const Json page = {
        {{"table", "coffres_forts"}, {"uuid", "c-1"}, {"data", {{"nom", "Coffre"}}}},
        {{"table", "stock_magasins"}, {"uuid", "s-1"}, {"data", {{"quantite", 2.5}}}},
        {{"table", "coffres_forts"}, {"uuid", "c-2"}, {"data", {{"nom", 3}}}},
        {{"table", "stock_magasins"}, {"uuid", "s-1"}, {"operation", "delete"}},
    };
    // Applied are c-1, s-1 and the deletion of s-1, which makes 3. c-2 is unreadable because its
    // nom is a number, and it must not stop the deletion that follows it in the same transaction.
    const auto resultat = base.transaction([&] { return appliquerChangements(base, page); });
    EXPECT_EQ(resultat.appliques, 3);
    EXPECT_EQ(resultat.illisibles, 1);
    EXPECT_EQ(base.selectionner(base.coffresLocaux(), {}).size(), 1u);
    EXPECT_TRUE(base.selectionner(base.stocksMagasinsLocaux(), {}).empty());
}

} // namespace
