#pragma once

#include "socle/widgets/page_chargee.h"

#include <QSet>

class BoutonFlottant;
class QStackedWidget;
class QTabBar;
class SessionController;

// The projects, every task and the user's own tasks under three tabs; the
// floating button adds what the tab shows when the rights allow it.
class ProjetsPage : public PageChargee
{
public:
    // onglet: 0 the projects, 1 every task, 2 the user's tasks.
    explicit ProjetsPage(SessionController &session, int onglet = 0, QWidget *parent = nullptr);
    ~ProjetsPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _suivreOnglet();

    SessionController &_session;
    int _onglet;
    QSet<QString> _droits;
    QTabBar *_onglets = nullptr;
    BoutonFlottant *_nouveauProjet;
    BoutonFlottant *_nouvelleTache;
};
