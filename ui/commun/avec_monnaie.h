#pragma once

#include "domain/monnaie.h"

#include <QWidget>

#include <functional>

class SessionController;

// The open company's base currency; the default one while no company is
// open or when its currency cannot be read.
Monnaie monnaieSession(SessionController &session);

// Shows what its builder makes with the company's base currency, read anew
// at each build.
class AvecMonnaie : public QWidget
{
public:
    using Construire = std::function<QWidget *(const Monnaie &monnaie)>;

    AvecMonnaie(SessionController &session, Construire construire, QWidget *parent = nullptr);

    void reconstruire();

private:
    SessionController &_session;
    Construire _construire;
    QWidget *_contenu = nullptr;
};
