#pragma once

#include "synchronisation.h"

// The synchronisation until its subsystem is built: a session starts with a
// synchronisation that does nothing, and the first load fails with a clear
// message, so that signing in stops on the first-load page with its retry.
class SynchronisationIndisponible : public Synchronisation
{
public:
    QCoro::Task<std::unique_ptr<SynchroSession>> demarrer(ContexteSynchro contexte) override;
    QCoro::Task<> premierChargement(DemandePremierChargement demande) override;
};
