#include "data/app_database.h"
#include "gestion/contexte_local.h"
#include "gestion/types_operation.h"
#include "tests/support/app_temporaire.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

class FormesEcriture : public testing::Test
{
protected:
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    // The two forms that write no local row, as every service reaches them.
    ContexteLocal contexte{base, [this] { return app.maintenant; },
                           [this] { return QStringLiteral("op-%1").arg(++uuids); }};
};

} // namespace

// A request keeps an empty undo snapshot, so that a refusal restores nothing
// and says so; a queued operation keeps none at all.
TEST_F(FormesEcriture, laDemandeGardeUnInstantaneVideEtLaFileAucun)
{
    contexte.demander(types_operation::compta_comptabiliser, {{"mois", "2026-03"}});
    EXPECT_EQ(contexte.enfiler(types_operation::versement_creer, {{"montant", 12.5}}), QStringLiteral("op-2"));

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("compta.comptabiliser"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"mois":"2026-03"})"));
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"multi":[]})"));
    EXPECT_EQ(ops[1].opUuid(), QStringLiteral("op-2"));
    EXPECT_EQ(ops[1].payload(), QStringLiteral(R"({"montant":12.5})"));
    EXPECT_EQ(ops[1].annulation(), std::nullopt);
    for (const OutboxOp &op : ops) {
        EXPECT_EQ(op.etat(), QStringLiteral("en_attente"));
        EXPECT_EQ(op.creeLe(), app.maintenant);
    }
}

// Inside the caller's transaction, the queued row goes with what fails after it.
TEST_F(FormesEcriture, laLigneEnFileSuitLaTransactionDeSonAppelant)
{
    EXPECT_THROW(base.transaction([&] {
        contexte.enfiler(types_operation::versement_creer, Json::object());
        throw std::runtime_error("panne après la file");
    }),
                 std::runtime_error);
    EXPECT_TRUE(operations().empty());
}
