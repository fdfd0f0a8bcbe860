/*
 * Keeps one subscription to the status of the session's current service and moves it when the
 * session changes.
 */
#include "ui/synchro/suivi_service.h"

#include "session/session_controller.h"
#include "sync/sync_service.h"

SuiviService::SuiviService(SessionController &controleur, std::function<void()> changement, QObject *parent)
    : QObject(parent)
    , _controleur(controleur)
    , _changement(std::move(changement))
{
    // Reattaches before calling back, so the owner already sees the new service when it redraws.
    connect(&controleur, &SessionController::change, this, [this] {
        _rattacher();
        _changement();
    });
    _rattacher();
}

void SuiviService::_rattacher()
{
    SyncService *service = _controleur.synchro() ? _controleur.synchro()->service() : nullptr;
    // A destroyed service also ends its connection, which is why the connection is tested too.
    if (service != _service || !_abonnement) {
        disconnect(_abonnement);
        _service = service;
        if (service)
            _abonnement = connect(service, &SyncService::statutChange, this, [this] { _changement(); });
    }
}
