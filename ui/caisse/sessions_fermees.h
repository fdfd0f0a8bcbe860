#pragma once

#include "data/tables/caisse.h"

#include <QWidget>

#include <optional>
#include <vector>

class AvecMonnaie;
class Monnaie;
class SessionController;

// The closed till sessions of the workstation, read again each time the tab
// shows; a row opens the session's correction sheet.
class SessionsFermees : public QWidget
{
public:
    explicit SessionsFermees(SessionController &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    QWidget *_construire(const Monnaie &monnaie);

    SessionController &_session;
    // None until the first read.
    std::optional<std::vector<SessionCaisseLocale>> _sessions;
    AvecMonnaie *_liste;
};
