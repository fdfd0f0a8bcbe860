/*
 * Plays one till day through to the treasury on a single test database: sale, session closing,
 * deposit of the cash, then a manager's decision. Both benches share that database, so the rows
 * left by the till are what the treasury services read. Each step feeds the next: a session is
 * offered for deposit once closed, and a request must be present before it can be decided. No
 * server runs; the test writes by hand the state and rows that an exchange would bring.
 */
#include "tests/caisse/banc_caisse.h"
#include "tests/tresorerie/banc_tresorerie.h"

#include "tresorerie/coffre_operations.h"
#include "tresorerie/versement_invalide.h"
#include "tresorerie/versement_service.h"

#include <gtest/gtest.h>

namespace {

std::vector<OutboxOp> operationsDe(AppDatabase &base, const QString &type)
{
    const auto &outbox = base.outboxOps();
    return base.selectionner(outbox, {.condition = outbox.type().egal(type), .ordre = {outbox.id().croissant()}});
}

// A day at the till to its end: the cashier closes the session, its cash goes
// to the safe, the server asks for the safe's approval, and a manager gives it.
TEST(ClotureEtVersement, LaCaisseFermeeSeVerseEtUnResponsableValide)
{
    BancCaisse caisse;
    DonneesTresorerie tresorerie(caisse.base);
    caisse.pretAVendre();
    for (const char *moyen : {"especes", "carte"})
        caisse.base.inserer(caisse.base.moyensPaiementLocaux(),
                            MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(moyen), QString::fromUtf8(moyen)));
    tresorerie.coffre("c1", "Principal", 0, "actif", QStringLiteral("CF1"), true);
    caisse.produit({.uuid = "p-1", .stockMilli = 10000});
    caisse.ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 2000, 6000);
    // 2000 by card and 10000 in cash make 12000, that is 2 units at 6000. Only the cash part is
    // left to deposit later.
    caisse.service.validerVente({{QStringLiteral("carte"), 2000}, {QStringLiteral("especes"), 10000}});
    caisse.service.fermerSession(10000);

    caisse.accorder({QStringLiteral("versements.create")});
    VersementSaisie saisie(caisse.base, [&] { return caisse.app.maintenant; }, [] { return QStringLiteral("r-1"); });
    const auto sessions = saisie.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].session.uuid, QStringLiteral("s-1"));
    EXPECT_EQ(sessions[0].reste(), 10000);
    const DestinationVersement coffre = saisie.destinations().at(0);
    saisie.verser(coffre, 10000, QStringLiteral("Fin de journée"), {}, QStringLiteral("s-1"));
    // The first deposit is still only queued, yet it already uses up the 10000: even 1 more is
    // refused.
    EXPECT_THROW(saisie.verser(coffre, 1, {}, {}, QStringLiteral("s-1")), VersementInvalide);

    // The server accepts it and, the safe wanting approval, asks for one;
    // the pull brings both back.
    caisse.base.executerSql(QStringLiteral("UPDATE outbox_ops SET etat = 'confirme' WHERE type = 'versement.creer'"), {},
                            {QStringLiteral("outbox_ops")});
    // Confirmed but not yet pulled, the deposit must still count, or the same cash would be
    // offered a second time.
    EXPECT_TRUE(saisie.sessions().empty());
    tresorerie.versement(QStringLiteral("r-1"), QStringLiteral("s-1"), "coffre", "c1", 10000, caisse.app.maintenant);
    tresorerie.demande("d-1", "coffre", QStringLiteral("c1"), 10000, caisse.app.maintenant, "en_attente",
                       QStringLiteral("versement"));
    EXPECT_TRUE(saisie.sessions().empty());
    EXPECT_TRUE(saisie.enAttente().empty());

    caisse.accorder({QStringLiteral("tresorerie_generale.valider")});
    CoffreOperations(caisse.base, [&] { return caisse.app.maintenant; }, [] { return QStringLiteral("op-d"); })
        .decider(QStringLiteral("d-1"), true);
    const auto decisions = operationsDe(caisse.base, QStringLiteral("coffre.decider"));
    ASSERT_EQ(decisions.size(), 1u);
    // The decision names the request, d-1, not the deposit r-1.
    EXPECT_EQ(decisions[0].payload(), QStringLiteral(R"({"operation_uuid":"d-1","decision":"valider"})"));
}

} // namespace
