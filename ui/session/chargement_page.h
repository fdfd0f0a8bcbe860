#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class SessionController;

// The page of the signed-in company's first load: its progress, or the
// failure that stopped it with a way to run it again. The controller moves
// the application on when the load ends.
class ChargementPage : public QWidget
{
public:
    explicit ChargementPage(SessionController &session, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    void _lancer();
    void _reconstruire();

    SessionController &_session;
    bool _lance = false;
    QWidget *_enCours;
    QLabel *_etape;
    QLabel *_recus;
    QWidget *_echec;
    QLabel *_erreur;
    QPushButton *_reessayer;
};
