#pragma once

#include "sync/planificateur_synchro.h"
#include "core/synchronisation.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

class Connectivite;
class SynchronisationEssai;

// One session's synchronisation as the test plays it, with a real
// SyncService over the session's database and server client.
class SynchroSessionEssai : public SynchroSession
{
public:
    SynchroSessionEssai(ContexteSynchro contexte, SynchronisationEssai &parent);
    ~SynchroSessionEssai() override;

    QCoro::Task<> arreter() override;
    SyncService *service() const override { return _service.get(); }
    PlanificateurSynchro *planificateur() const override { return _planificateur.get(); }
    // One push, as the scheduler would run it: a refused token hands the
    // session back, and the run goes on with its own members afterwards.
    QCoro::Task<> executer();

private:
    ContexteSynchro _contexte;
    SynchronisationEssai &_parent;
    std::unique_ptr<SyncService> _service;
    std::unique_ptr<Connectivite> _connectivite;
    std::unique_ptr<PlanificateurSynchro> _planificateur;
    int _executions = 0;
};

// The synchronisation subsystem as the test plays it: counts its starts and
// stops, and loads the company from "/sync/referentiels" in one request.
class SynchronisationEssai : public Synchronisation
{
public:
    QCoro::Task<std::unique_ptr<SynchroSession>> demarrer(ContexteSynchro contexte) override;
    QCoro::Task<> premierChargement(DemandePremierChargement demande) override;

    // The next first loads report etapes after "referentiels", then wait for
    // relacher() before they ask the server, as a load under way does.
    void retenir(std::vector<Progression> etapes = {});
    void relacher();
    bool enAttente() const { return _enAttente.has_value(); }

    // With settings, each session gets a scheduler over its service, not
    // started: runs come only when a screen asks for one.
    std::optional<PlanificateurSynchro::Reglages> planification;
    int demarrages = 0;
    int arrets = 0;
    int chargements = 0;
    // The rights rows the database held as each session's synchronisation started.
    std::vector<size_t> droitsAuDemarrage;

private:
    struct Attente
    {
        SynchronisationEssai &synchro;
        bool await_ready() const noexcept { return !synchro._retenir; }
        void await_suspend(std::coroutine_handle<> suite) { synchro._enAttente = suite; }
        void await_resume() const noexcept {}
    };

    bool _retenir = false;
    std::vector<Progression> _etapes;
    std::optional<std::coroutine_handle<>> _enAttente;
};
