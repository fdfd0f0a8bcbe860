/*
 * Runs the server synchronisation against a local server that can hold its answer back, to check
 * how a session starts and what a suspended run does once its session is over. The first run asks
 * for its client through a coroutine that waits on a held request; during that wait a test ends
 * the guard, destroys the service, closes the database or asks for another run. It then releases
 * the answer and looks at the journal, the saved state and the counters. Time comes from the
 * fixture's own clock, which moves only when a test moves it.
 */
#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "tests/serveur/serveur_essai.h"
#include "tests/sync/soutien_synchro.h"
#include "sync/sync_service.h"
#include "sync/synchronisation_serveur.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A client given once the server has answered a first request: a run that
// asks for it waits on the server until the test lets the answer go.
QCoro::Task<std::unique_ptr<ApiOrvantis>> clientApresReponse(QString adresse, std::shared_ptr<int> reponses)
{
    // The parameters are taken by value, so the coroutine keeps them alive while it is suspended.
    // The counter goes up after the answer and before the client is handed over: a test that sees
    // 1 knows the wait is over.
    auto api = std::make_unique<ApiV1>(adresse);
    co_await api->appeler(QStringLiteral("GET"), QStringLiteral("/sync/referentiels"));
    ++*reponses;
    co_return api;
}

class SynchronisationServeurEssai : public testing::Test
{
protected:
    SynchronisationServeurEssai()
    {
        // The raw pointer is taken before the move: the synchronisation then owns the object, and
        // the fixture keeps just a way to signal network changes.
        auto source = std::make_unique<Connectivite>();
        connectivite = source.get();
        // With a tick of one hour, no periodic run comes to disturb a test that lasts a moment.
        synchronisation = std::make_unique<SynchronisationServeur>(
            std::move(source), PlanificateurSynchro::Reglages{.periodeTick = std::chrono::hours(1),
                                                              .intervalleMax = 300s,
                                                              .delaiDemande = 10ms,
                                                              .horloge = [this] { return maintenant; }});
    }

    std::unique_ptr<SynchroSession> demarrer()
    {
        ContexteSynchro contexte{
            .db = app.base(),
            .apiConnectee = [adresse = serveur.adresse(), reponses = reponses] {
                return clientApresReponse(adresse, reponses);
            },
            .surJetonRefuse = [this] { ++jetonsRefuses; },
            .garde = session.garde(),
        };
        return attendre(synchronisation->demarrer(std::move(contexte)));
    }

    void retenirLeServeur()
    {
        serveur.repondre("GET", QStringLiteral("/api/v1/sync/referentiels"), {.statut = 200, .corps = "{}", .retenue = true});
    }

    int journal() { return static_cast<int>(app.base().selectionner(app.base().syncJournaux(), {}).size()); }

    // Members are destroyed in reverse order, so the server, the database and the clock outlive
    // the synchronisation that uses them.
    ServeurEssai serveur;
    AppTemporaire app;
    QDateTime maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0));
    Connectivite *connectivite = nullptr;
    std::unique_ptr<SynchronisationServeur> synchronisation;
    Garde::Source session;
    // Shared with the client's coroutine, which holds its own reference for as long as it runs.
    std::shared_ptr<int> reponses = std::make_shared<int>(0);
    int jetonsRefuses = 0;
};

TEST_F(SynchronisationServeurEssai, demarrerCompteLaFileEtLanceUnePremiereSynchronisation)
{
    serveur.repondre("GET", QStringLiteral("/api/v1/sync/referentiels"), ReponseEssai::json(200, Json::object()));
    // Not due before tomorrow, so the first run sends neither and both still count as waiting.
    operationsDifferees(app.base(), 2, maintenant, maintenant.addDays(1));
    const auto synchro = demarrer();

    ASSERT_NE(synchro->service(), nullptr);
    ASSERT_NE(synchro->planificateur(), nullptr);
    EXPECT_EQ(synchro->service()->statut().enAttente, 2);
    ASSERT_TRUE(BancSession::attendreQue([&] { return *reponses == 1; }));
    EXPECT_EQ(synchro->planificateur()->derniereLancee(), maintenant);

    connectivite->signaler({QStringLiteral("none")});
    EXPECT_EQ(synchro->service()->statut().reseau, EtatReseau::horsLigne);
    attendre(synchro->arreter());
}

TEST_F(SynchronisationServeurEssai, uneSynchronisationRetenueParLeServeurNEcritRienApresLaFinDeSaSession)
{
    struct Cas
    {
        const char *nom;
        bool finDeGarde;
        bool serviceDetruit;
        bool baseFermee;
    };
    // Each row guards against a run that resumes and writes into what is gone.
    const Cas cas[] = {
        {"deconnexion : garde finie, planificateur arrete, service detruit, base fermee", true, true, true},
        {"le service disparait, la base reste ouverte", false, true, false},
        {"la garde de la session finit, le service est encore la", true, false, false},
    };
    retenirLeServeur();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        *reponses = 0;
        auto synchro = demarrer();
        ASSERT_TRUE(BancSession::attendreQue([&] { return serveur.retenues() == 1; }));
        // Counted once the run is suspended, so that lines written before the wait, or by an
        // earlier row, are not held against it.
        const int lignesAvant = journal();

        if (c.finDeGarde) {
            session.invalider();
            attendre(synchro->arreter());
        }
        if (c.serviceDetruit)
            synchro.reset();
        if (c.baseFermee)
            app.fermer();
        serveur.relacher();
        ASSERT_TRUE(BancSession::attendreQue([&] { return *reponses == 1; }));
        // The client has only just been handed back to the run; these 50 ms let the run go on and
        // write, if it were going to.
        laisserPasser(50ms);

        // The checks read the database, so it must be open again.
        if (c.baseFermee)
            app.rouvrir();
        EXPECT_EQ(app.base().lireEtat(QStringLiteral("dernier_sync_reussi")), std::nullopt);
        EXPECT_EQ(journal(), lignesAvant);
        EXPECT_EQ(jetonsRefuses, 0);
    }
}

TEST_F(SynchronisationServeurEssai, uneDemandePendantUneSynchronisationEnCoursLaRejointSansEnLancerUneAutre)
{
    retenirLeServeur();
    const auto synchro = demarrer();
    ASSERT_TRUE(BancSession::attendreQue([&] { return serveur.retenues() == 1; }));

    // Five seconds later on the clock, derniereLancee() can tell this launch from the first, which
    // is still held by the server.
    maintenant = maintenant.addSecs(5);
    synchro->planificateur()->demander();
    ASSERT_TRUE(BancSession::attendreQue([&] { return synchro->planificateur()->derniereLancee() == maintenant; }));
    serveur.relacher();
    ASSERT_TRUE(BancSession::attendreQue([&] { return !synchro->service()->enExecution(); }));

    // A second run of its own would have asked for another client, and so sent a second request.
    EXPECT_EQ(serveur.requetes().size(), 1U);
    EXPECT_EQ(*reponses, 1);
    attendre(synchro->arreter());
}

} // namespace
