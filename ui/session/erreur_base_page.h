#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class SessionController;

// The page shown when the device's company database cannot be opened: the
// reason, a retry, and, for data proven lost only, the reset that wipes the
// device after a confirmation.
class ErreurBasePage : public QWidget
{
public:
    explicit ErreurBasePage(SessionController &session, QWidget *parent = nullptr);

private:
    void _reconstruire();
    void _reinitialiser();

    SessionController &_session;
    QLabel *_erreur;
    QPushButton *_reinitialiserAppareil;
};
