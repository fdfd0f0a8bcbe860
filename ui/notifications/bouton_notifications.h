#pragma once

#include <QCoro/QCoroTask>

#include <QToolButton>

class QLabel;
class SessionController;

// The bell of a title bar with the count of unread notifications, read
// once after it is first drawn and again each time the notifications page it
// opened closes; a failed read leaves the count as it was.
class BoutonNotifications : public QToolButton {
public:
    explicit BoutonNotifications(SessionController &session, QWidget *parent = nullptr);

    int nonLues() const { return _nonLues; }

protected:
    void showEvent(QShowEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void _ouvrir();
    QCoro::Task<> _charger();
    void _montrerBadge();

    SessionController &_session;
    QLabel *_badge;
    int _nonLues = 0;
    bool _dejaAffiche = false;
};
