/*
 * Starts sessions whose service and scheduler are null, and refuses the first load with an
 * exception.
 */
#include "synchronisation_indisponible.h"

#include "orvantis_exception.h"

namespace {

class SynchroSessionInactive : public SynchroSession
{
public:
    QCoro::Task<> arreter() override { co_return; }
    SyncService *service() const override { return nullptr; }
    PlanificateurSynchro *planificateur() const override { return nullptr; }
};

} // namespace

QCoro::Task<std::unique_ptr<SynchroSession>> SynchronisationIndisponible::demarrer(ContexteSynchro)
{
    co_return std::make_unique<SynchroSessionInactive>();
}

QCoro::Task<> SynchronisationIndisponible::premierChargement(DemandePremierChargement)
{
    throw OrvantisException(QStringLiteral("premier_chargement_indisponible"),
                            QStringLiteral("Le premier chargement n'est pas encore disponible dans cette version."));
    // Never reached, but it makes the function a coroutine: the exception comes out where the task
    // is awaited, not at the call.
    co_return;
}
