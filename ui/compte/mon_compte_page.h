#pragma once

#include <QWidget>

class LigneCompte;
class SessionController;

// The signed-in user's account: the company of the session, fingerprint
// sign-in on this device, and the ways to the password, identifier and
// support pages.
class MonComptePage : public QWidget
{
public:
    explicit MonComptePage(SessionController &session, QWidget *parent = nullptr);

private:
    void _reconstruire();

    SessionController &_session;
    LigneCompte *_societe;
};
