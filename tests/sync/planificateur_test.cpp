/*
 * Drives the synchronisation scheduler on a running event loop and counts the runs it launches.
 * Ticks and request delays pass in real time, while the maximal interval is measured on a clock
 * the tests set by hand. The scheduler hears of the network through a Connectivite object and
 * starts runs of a SyncService, whose client factory does the counting. Tests usually set one of
 * the two periods to an hour so that a launch has a single possible cause.
 */
#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "sync/connectivite.h"
#include "sync/planificateur_synchro.h"
#include "tests/sync/soutien_synchro.h"
#include "sync/sync_service.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The coroutine takes no argument and captures nothing, so nothing it needs can disappear before
// it runs. The counting is done by the lambda that calls it.
QCoro::Task<std::unique_ptr<ApiOrvantis>> clientSansServeur()
{
    // Runs here push nothing and pull nothing: the client is never called.
    co_return std::make_unique<ApiV1>(QStringLiteral("http://127.0.0.1:9"));
}

class PlanificateurEssai : public testing::Test
{
protected:
    // Far longer than any wait in these tests, so a period set to it never elapses: as the tick it
    // leaves only requests, as the request delay it leaves only ticks.
    static constexpr auto jamais = std::chrono::hours(1);

    // Each call replaces the previous scheduler, and references to that one become invalid. The
    // loops below await arreter before they ask for another.
    PlanificateurSynchro &planificateur(std::chrono::milliseconds tick, std::chrono::milliseconds demande)
    {
        _planificateur = std::make_unique<PlanificateurSynchro>(
            service, connectivite,
            PlanificateurSynchro::Reglages{.periodeTick = tick,
                                           .intervalleMax = 300s,
                                           .delaiDemande = demande,
                                           .horloge = [this] { return maintenant; }});
        return *_planificateur;
    }

    // The operations are dated a day ahead of the clock, so runs leave them waiting and the count
    // does not fall. They are written straight to the database, hence the refresh of the service's
    // status.
    void enAttente(int nombre)
    {
        operationsDifferees(app.base(), nombre, maintenant, maintenant.addDays(1));
        service.rafraichirStatut();
    }

    AppTemporaire app;
    // The scheduler and the service both read this member through their clock functions, so
    // assigning it moves the time for both.
    QDateTime maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0));
    // Goes up when a run asks for its client, so it counts runs begun, not runs finished.
    int lancements = 0;
    Connectivite connectivite;
    SyncService service{{.fabriqueApi =
                             [this] {
                                 ++lancements;
                                 return clientSansServeur();
                             },
                         .baseDonnees = app.base(),
                         .horloge = [this] { return maintenant; }}};

private:
    // Declared last so that it is destroyed first, while the service and the connectivity it was
    // given still exist.
    std::unique_ptr<PlanificateurSynchro> _planificateur;
};

TEST_F(PlanificateurEssai, demarrerLanceUneSynchronisationApresLeDelaiMemeSansRienEnAttente)
{
    // With no tick for an hour, the launch can only come from demarrer itself.
    auto &p = planificateur(jamais, 10ms);
    p.demarrer();

    ASSERT_TRUE(BancSession::attendreQue([&] { return lancements == 1; }));
    EXPECT_EQ(p.derniereLancee(), maintenant);
    EXPECT_EQ(service.statut().reseau, EtatReseau::enLigne);
}

TEST_F(PlanificateurEssai, desDemandesRapprocheesDonnentUneSeuleSynchronisation)
{
    auto &p = planificateur(jamais, 50ms);
    p.demander();
    p.demander();
    p.demander();

    // Six times the delay, long enough for a separate run per request to show.
    laisserPasser(300ms);
    EXPECT_EQ(lancements, 1);
}

TEST_F(PlanificateurEssai, chaqueTickLanceUneSynchronisationTantQueDesOperationsAttendent)
{
    enAttente(2);
    // The delay of an hour keeps a request made by demarrer out of the count: the launches are
    // those of the ticks.
    auto &p = planificateur(5ms, jamais);
    p.demarrer();

    // On a clock that stands still, only the pending count explains a launch after the first.
    ASSERT_TRUE(BancSession::attendreQue([&] { return lancements >= 3; }));
    EXPECT_EQ(service.statut().enAttente, 2);
}

TEST_F(PlanificateurEssai, sansRienEnAttenteUnTickLanceSeulementApresLIntervalleMaximal)
{
    struct Cas
    {
        const char *nom;
        int secondes;
        int lancementsAttendus;
    };
    // The bound is inclusive: 299 s are not enough, 300 s are. The counts include the first
    // launch, which both cases share.
    const Cas cas[] = {
        {"299 s apres la derniere lancee : rien", 299, 1},
        {"300 s apres : une lancee", 300, 2},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        lancements = 0;
        maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0));
        auto &p = planificateur(5ms, jamais);
        p.demarrer();
        // No launch yet counts from 1970: the first tick launches.
        ASSERT_TRUE(BancSession::attendreQue([&] { return lancements == 1; }));
        const QDateTime premiere = maintenant;

        maintenant = maintenant.addSecs(c.secondes);
        ASSERT_TRUE(BancSession::attendreQue([&] { return lancements == c.lancementsAttendus; }));
        // About forty ticks. In the first case the count is already right when the wait above
        // begins, so only this pause can reveal a launch too many. In the second it shows that the
        // launch restarted the interval.
        laisserPasser(200ms);
        EXPECT_EQ(lancements, c.lancementsAttendus);
        EXPECT_EQ(p.derniereLancee(), c.lancementsAttendus == 1 ? premiere : maintenant);
        attendre(p.arreter());
    }
}

TEST_F(PlanificateurEssai, laConnectiviteDeclareLeReseauPerduOuDemandeUneSynchronisation)
{
    struct Cas
    {
        const char *nom;
        QStringList types;
        EtatReseau reseauAttendu;
        int lancementsAttendus;
    };
    // The network counts as lost when the list is empty or holds nothing but none; one real
    // connection is enough to be online. A loss only changes the status, so the count stays at the
    // 1 of demarrer.
    const Cas cas[] = {
        {"aucune connexion", {QStringLiteral("none")}, EtatReseau::horsLigne, 1},
        {"liste vide", {}, EtatReseau::horsLigne, 1},
        {"wifi", {QStringLiteral("wifi")}, EtatReseau::enLigne, 2},
        {"une connexion parmi des none", {QStringLiteral("none"), QStringLiteral("ethernet")}, EtatReseau::enLigne, 2},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        lancements = 0;
        auto &p = planificateur(jamais, 10ms);
        p.demarrer();
        ASSERT_TRUE(BancSession::attendreQue([&] { return lancements == 1; }));

        connectivite.signaler(c.types);
        laisserPasser(100ms);
        EXPECT_EQ(service.statut().reseau, c.reseauAttendu);
        EXPECT_EQ(lancements, c.lancementsAttendus);
        // Stopped before the signal below, which would otherwise ask this scheduler for another
        // run.
        attendre(p.arreter());
        // The next case's event must differ from this one to be passed on.
        connectivite.signaler({QStringLiteral("inconnu")});
    }
}

TEST_F(PlanificateurEssai, leReseauRevenuApresUnePerteRelanceLaSynchronisation)
{
    auto &p = planificateur(jamais, 10ms);
    p.demarrer();
    ASSERT_TRUE(BancSession::attendreQue([&] { return lancements == 1; }));

    connectivite.signaler({QStringLiteral("none")});
    // Read with no wait in between: the loss is recorded during the signal itself, whereas the run
    // after the return comes only after its delay.
    EXPECT_EQ(service.statut().reseau, EtatReseau::horsLigne);
    connectivite.signaler({QStringLiteral("wifi")});
    ASSERT_TRUE(BancSession::attendreQue([&] { return lancements == 2; }));
    EXPECT_EQ(service.statut().reseau, EtatReseau::enLigne);
}

// Only the last list counts, not all those seen: wifi passes again after none. The order of the
// types matters too, so the same two types reversed are a new event. Eight signals thus give five.
TEST(Connectivite, unEvenementEgalAuPrecedentNEstPasTransmis)
{
    Connectivite connectivite;
    std::vector<QStringList> recus;
    QObject::connect(&connectivite, &Connectivite::changee, [&](const QStringList &types) { recus.push_back(types); });

    const QStringList wifi{QStringLiteral("wifi")};
    const QStringList aucune{QStringLiteral("none")};
    const QStringList deux{QStringLiteral("wifi"), QStringLiteral("ethernet")};
    const QStringList inverses{QStringLiteral("ethernet"), QStringLiteral("wifi")};
    for (const auto &types : {wifi, wifi, aucune, aucune, wifi, deux, inverses, inverses})
        connectivite.signaler(types);

    const std::vector<QStringList> attendus{wifi, aucune, wifi, deux, inverses};
    EXPECT_EQ(recus, attendus);
}

// attendre returns only when arreter completes, so a stop waiting for a loop that never started,
// or has already ended, would block here.
TEST_F(PlanificateurEssai, arreterSansAvoirDemarreOuDeuxFoisNeFaitRien)
{
    auto &p = planificateur(5ms, 10ms);
    attendre(p.arreter());
    p.demarrer();
    ASSERT_TRUE(BancSession::attendreQue([&] { return lancements >= 1; }));
    attendre(p.arreter());
    attendre(p.arreter());
}

TEST_F(PlanificateurEssai, apresArreterNiTickNiDemandeNiConnectiviteNeLancent)
{
    enAttente(2);
    auto &p = planificateur(5ms, 20ms);
    // Twice: a second subscription or timer would outlive arreter.
    p.demarrer();
    p.demarrer();
    ASSERT_TRUE(BancSession::attendreQue([&] { return lancements >= 2; }));
    // Still inside its 20 ms when the stop comes, so arreter has to drop it as well.
    p.demander();
    attendre(p.arreter());
    const int avant = lancements;

    connectivite.signaler({QStringLiteral("wifi")});
    connectivite.signaler({QStringLiteral("none")});
    laisserPasser(200ms);
    EXPECT_EQ(lancements, avant);
    // The last signal was a loss. A scheduler still listening would have set the status to
    // offline.
    EXPECT_NE(service.statut().reseau, EtatReseau::horsLigne);
}

TEST_F(PlanificateurEssai, demarrerApresArreterEcouteEtLanceDeNouveau)
{
    auto &p = planificateur(jamais, 10ms);
    p.demarrer();
    ASSERT_TRUE(BancSession::attendreQue([&] { return lancements == 1; }));
    attendre(p.arreter());

    p.demarrer();
    ASSERT_TRUE(BancSession::attendreQue([&] { return lancements == 2; }));
    // Checks that the restart subscribed to the connectivity again, not just that it asked for a
    // run.
    connectivite.signaler({QStringLiteral("none")});
    EXPECT_EQ(service.statut().reseau, EtatReseau::horsLigne);
}

} // namespace
