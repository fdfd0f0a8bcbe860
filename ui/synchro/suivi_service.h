#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class SessionController;
class SyncService;

// The session's synchronisation service as sessions come and go: the
// callback runs at each later change of the session and of the service's
// status (not at construction: the owner draws itself first).
class SuiviService : public QObject
{
public:
    SuiviService(SessionController &controleur, std::function<void()> changement, QObject *parent);

    // None while no company is signed in.
    SyncService *service() const { return _service; }

private:
    void _rattacher();

    SessionController &_controleur;
    std::function<void()> _changement;
    QPointer<SyncService> _service;
    QMetaObject::Connection _abonnement;
};
