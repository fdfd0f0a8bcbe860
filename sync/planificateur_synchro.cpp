#include "sync/planificateur_synchro.h"

#include "sync/connectivite.h"
#include "socle/base/operation_interrompue_exception.h"
#include "sync/sync_service.h"

#include <QTimer>

#include <algorithm>

namespace {

// A launch from a timer or a notification has nobody to report to: the run
// has written its outcome into the status, and a run cut short by the end of
// its session has nothing left to say.
QCoro::Task<> sansAttente(QCoro::Task<> lancement)
{
    try {
        co_await std::move(lancement);
    } catch (const OperationInterrompueException &) {
    }
}

} // namespace

PlanificateurSynchro::PlanificateurSynchro(SyncService &service, Connectivite &connectivite, Reglages reglages)
    : _service(service)
    , _connectivite(connectivite)
    , _reglages(std::move(reglages))
{
}

PlanificateurSynchro::~PlanificateurSynchro()
{
    if (_ecouteConnexion)
        QObject::disconnect(*_ecouteConnexion);
}

void PlanificateurSynchro::demarrer()
{
    if (!_ecouteConnexion) {
        _ecouteConnexion = QObject::connect(&_connectivite, &Connectivite::changee, &_connectivite,
                                            [this](const QStringList &types) { _surConnectivite(types); });
    }
    if (!_minuteurTick) {
        _minuteurTick = std::make_unique<QTimer>();
        _minuteurTick->setInterval(_reglages.periodeTick);
        QObject::connect(_minuteurTick.get(), &QTimer::timeout, [this] { sansAttente(_tick()); });
        _minuteurTick->start();
    }
    demander();
}

void PlanificateurSynchro::demander()
{
    if (!_minuteurDemande) {
        _minuteurDemande = std::make_unique<QTimer>();
        _minuteurDemande->setSingleShot(true);
        _minuteurDemande->setInterval(_reglages.delaiDemande);
        QObject::connect(_minuteurDemande.get(), &QTimer::timeout, [this] { sansAttente(_lancer()); });
    }
    // Starting an active timer starts it over: the earlier request is dropped.
    _minuteurDemande->start();
}

QCoro::Task<> PlanificateurSynchro::arreter()
{
    if (_ecouteConnexion) {
        QObject::disconnect(*_ecouteConnexion);
        _ecouteConnexion.reset();
    }
    _minuteurTick.reset();
    _minuteurDemande.reset();
    co_return;
}

void PlanificateurSynchro::_surConnectivite(const QStringList &types)
{
    const bool connecte = std::any_of(types.begin(), types.end(),
                                      [](const QString &type) { return type != QStringLiteral("none"); });
    if (connecte)
        demander();
    else
        _service.declarerReseau();
}

QCoro::Task<> PlanificateurSynchro::_tick()
{
    // The status's count, not a new one: the run refreshes it.
    const int enAttente = _service.statut().enAttente;
    const QDateTime depuis = _derniereLancee.value_or(QDateTime::fromMSecsSinceEpoch(0));
    const auto ecoule = std::chrono::milliseconds(depuis.msecsTo(_reglages.horloge()));
    if (enAttente > 0 || ecoule >= _reglages.intervalleMax)
        co_await _lancer();
}

QCoro::Task<> PlanificateurSynchro::_lancer()
{
    // Before the run: a long run does not push the next idle launch away.
    _derniereLancee = _reglages.horloge();
    co_await _service.synchroniser();
}
