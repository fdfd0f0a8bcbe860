#pragma once

#include "sync/connectivite.h"
#include "sync/planificateur_synchro.h"
#include "core/synchronisation.h"

#include <memory>

// The synchronisation with the server: each session gets its own service and
// scheduler, all of them listening to one connectivity source.
class SynchronisationServeur : public Synchronisation
{
public:
    explicit SynchronisationServeur(
        std::unique_ptr<Connectivite> connectivite = std::make_unique<ConnectiviteSysteme>(),
        PlanificateurSynchro::Reglages reglages = {});
    ~SynchronisationServeur() override;

    QCoro::Task<std::unique_ptr<SynchroSession>> demarrer(ContexteSynchro contexte) override;
    QCoro::Task<> premierChargement(DemandePremierChargement demande) override;

private:
    std::unique_ptr<Connectivite> _connectivite;
    PlanificateurSynchro::Reglages _reglages;
};
