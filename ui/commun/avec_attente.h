#pragma once

#include "data/abonnement.h"

#include <QSet>
#include <QWidget>

#include <functional>

class SessionController;

// A page's list that knows which records still wait for the server: built
// again, with the uuids the waiting operations name, at every change of the
// outbox and whenever the page's own data changes.
class AvecAttente : public QWidget
{
public:
    using Construire = std::function<QWidget *(const QSet<QString> &enAttente)>;

    AvecAttente(SessionController &session, Construire construire, QWidget *parent = nullptr);
    ~AvecAttente() override;

    // Builds again with the set in hand.
    void reconstruire();
    const QSet<QString> &enAttente() const { return _enAttente; }

private:
    void _relire();

    SessionController &_session;
    Construire _construire;
    QSet<QString> _enAttente;
    QWidget *_contenu = nullptr;
    Abonnement _abonnement;
};

// The waiting badge of a record whose change is not confirmed yet.
QWidget *pastilleAttente();
