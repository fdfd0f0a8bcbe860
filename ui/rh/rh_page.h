#pragma once

#include <QSet>
#include <QWidget>

class BoutonFlottant;
class QStackedWidget;
class QTabBar;
class SessionController;

// The HR screen: the employees, the leave requests and the day's attendance
// on three tabs, the floating button following the tab shown and the user's
// rights.
class RhPage : public QWidget
{
public:
    // onglet: the tab shown first, 0 to 2.
    explicit RhPage(SessionController &session, int onglet = 0, QWidget *parent = nullptr);

    QTabBar *onglets() const { return _onglets; }

private:
    void _suivreOnglet(int onglet);

    SessionController &_session;
    QSet<QString> _droits;
    QTabBar *_onglets;
    QStackedWidget *_pages;
    BoutonFlottant *_nouvelEmploye;
    BoutonFlottant *_nouveauConge;
};
