#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QMetaObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Connectivite;
class QTimer;
class SyncService;

// Decides when the company synchronises: shortly after a screen asks, at
// every tick while operations wait, at least every few minutes otherwise, and
// when the network comes back. Runs go through SyncService::synchroniser,
// which never starts a second one while one is in progress.
class PlanificateurSynchro
{
public:
    struct Reglages
    {
        std::chrono::milliseconds periodeTick = std::chrono::seconds(30);
        std::chrono::milliseconds intervalleMax = std::chrono::seconds(300);
        std::chrono::milliseconds delaiDemande = std::chrono::milliseconds(600);
        std::function<QDateTime()> horloge = &QDateTime::currentDateTime;
    };

    PlanificateurSynchro(SyncService &service, Connectivite &connectivite, Reglages reglages);
    ~PlanificateurSynchro();

    PlanificateurSynchro(const PlanificateurSynchro &) = delete;
    PlanificateurSynchro &operator=(const PlanificateurSynchro &) = delete;

    // Listens, ticks, and asks for a first run; a second call adds nothing.
    void demarrer();
    // A run once no other request has come for the debounce delay.
    void demander();
    // Stops listening and ticking and drops a pending request; a run under
    // way goes on. demarrer starts afresh afterwards.
    QCoro::Task<> arreter();

    const std::optional<QDateTime> &derniereLancee() const { return _derniereLancee; }

private:
    void _surConnectivite(const QStringList &types);
    QCoro::Task<> _tick();
    QCoro::Task<> _lancer();

    SyncService &_service;
    Connectivite &_connectivite;
    Reglages _reglages;
    std::optional<QMetaObject::Connection> _ecouteConnexion;
    std::unique_ptr<QTimer> _minuteurTick;
    std::unique_ptr<QTimer> _minuteurDemande;
    std::optional<QDateTime> _derniereLancee;
};
