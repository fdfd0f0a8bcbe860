/*
 * Starts and holds a synchronisation session with the server. demarrer builds a session that owns
 * a SyncService and the scheduler driving it, refreshes the status, then starts the scheduler;
 * premierChargement runs the initial load on its own, without a session.
 */
#include "sync/synchronisation_serveur.h"

#include "sync/premier_chargement.h"
#include "sync/sync_service.h"

namespace {

class SynchroSessionServeur : public SynchroSession
{
public:
    // The service must be built before the scheduler, which receives a reference to it. The
    // members of the context are moved out one by one, so the context must not be used afterwards.
    SynchroSessionServeur(ContexteSynchro contexte, Connectivite &connectivite, PlanificateurSynchro::Reglages reglages)
        : _service(std::make_unique<SyncService>(SyncService::Dependances{
              .fabriqueApi = std::move(contexte.apiConnectee),
              .baseDonnees = contexte.db,
              .surJetonRefuse = std::move(contexte.surJetonRefuse),
              .garde = std::move(contexte.garde),
          }))
        , _planificateur(std::make_unique<PlanificateurSynchro>(*_service, connectivite, std::move(reglages)))
    {
    }

    // The caller has to await this before dropping the session, as it completes only once the
    // scheduler's own stop has.
    QCoro::Task<> arreter() override { co_await _planificateur->arreter(); }
    SyncService *service() const override { return _service.get(); }
    PlanificateurSynchro *planificateur() const override { return _planificateur.get(); }

private:
    // The scheduler goes first: it holds on to the service.
    std::unique_ptr<SyncService> _service;
    std::unique_ptr<PlanificateurSynchro> _planificateur;
};

} // namespace

SynchronisationServeur::SynchronisationServeur(std::unique_ptr<Connectivite> connectivite,
                                               PlanificateurSynchro::Reglages reglages)
    : _connectivite(std::move(connectivite))
    , _reglages(std::move(reglages))
{
}

SynchronisationServeur::~SynchronisationServeur() = default;

QCoro::Task<std::unique_ptr<SynchroSession>> SynchronisationServeur::demarrer(ContexteSynchro contexte)
{
    // The connectivity object is lent by reference and stays owned here, while the settings are
    // copied so that another session can be started with them.
    auto session = std::make_unique<SynchroSessionServeur>(std::move(contexte), *_connectivite, _reglages);
    session->service()->rafraichirStatut();
    session->planificateur()->demarrer();
    co_return std::unique_ptr<SynchroSession>(std::move(session));
}

QCoro::Task<> SynchronisationServeur::premierChargement(DemandePremierChargement demande)
{
    // The loader lives in the coroutine's frame until executer ends. `demande.api` is dereferenced
    // without a test, so it must not be null.
    PremierChargement chargement(*demande.api, demande.db, SyncService::taillePage, demande.garde);
    co_await chargement.executer(std::move(demande.progres));
}
