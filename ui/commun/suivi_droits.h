#pragma once

#include "data/abonnement.h"

#include <QObject>

#include <functional>

class SessionController;

// Tells a screen that shows by rights that they were written, on whichever
// database the session holds: after a change of user the rights come back
// with the reference data, once that screen was built. Called back once the
// writing is over, once for a burst of writes.
class SuiviDroits : public QObject
{
public:
    SuiviDroits(SessionController &controleur, std::function<void()> rappel, QObject *parent);

private:
    void _abonner();
    void _rappeler();

    SessionController &_controleur;
    std::function<void()> _rappel;
    Abonnement _abonnement;
    bool _prevu = false;
};
