#pragma once

#include "core/api_v1.h"
#include "socle/base/garde.h"
#include "core/progression.h"

#include <functional>
#include <memory>

class AppDatabase;
class PlanificateurSynchro;
class SyncService;

// The synchronisation of one signed-in session, its service and its
// scheduler, from its start to arreter.
class SynchroSession
{
public:
    virtual ~SynchroSession() = default;

    // Stops the scheduler; the service goes with the object.
    virtual QCoro::Task<> arreter() = 0;

    // What the pages show and ask for runs through.
    virtual SyncService *service() const = 0;
    virtual PlanificateurSynchro *planificateur() const = 0;
};

// What a session lends its synchronisation. The garde ends when the session's
// services stop: a run still waiting must then stop before it touches db,
// which may be closed by the time it resumes.
struct ContexteSynchro
{
    AppDatabase &db;
    // A new client with the token and company code stored at each call.
    std::function<QCoro::Task<std::unique_ptr<ApiOrvantis>>()> apiConnectee;
    // The server refused the token; the session signs out after the caller has returned.
    std::function<void()> surJetonRefuse;
    Garde garde;
};

// The first load of the signed-in company. The garde ends with the session:
// after each wait the load checks it before it writes.
struct DemandePremierChargement
{
    std::unique_ptr<ApiOrvantis> api;
    AppDatabase &db;
    std::function<void(const Progression &)> progres;
    Garde garde;
};

// The synchronisation subsystem as the session controller sees it. It builds
// on the controller's own layer, so the entry point hands it in.
class Synchronisation
{
public:
    virtual ~Synchronisation() = default;

    // Builds the service, refreshes its status and starts the scheduler.
    virtual QCoro::Task<std::unique_ptr<SynchroSession>> demarrer(ContexteSynchro contexte) = 0;
    // Resumes where a broken load stopped; writes "premier_chargement_ok" at its end.
    virtual QCoro::Task<> premierChargement(DemandePremierChargement demande) = 0;
};
