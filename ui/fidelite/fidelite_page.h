#pragma once

#include <QWidget>

class BoutonFlottant;
class PaliersFidelite;
class QStackedWidget;
class QTabBar;
class SessionController;

// The loyalty programme: its settings on one tab, its reward tiers on the
// other, each control offered to the holders of its right.
class FidelitePage : public QWidget
{
public:
    explicit FidelitePage(SessionController &session, QWidget *parent = nullptr);

    QTabBar *onglets() const { return _onglets; }

private:
    void _suivreOnglet(int onglet);

    bool _peutCreer;
    QTabBar *_onglets;
    QStackedWidget *_pages;
    PaliersFidelite *_paliers;
    BoutonFlottant *_nouveau;
};
