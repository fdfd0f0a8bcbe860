#pragma once

#include "socle/widgets/icones.h"

#include <QWidget>

#include <vector>

class BoutonFlottant;
class QStackedWidget;
class QTabBar;
class SessionController;

// A hub under its title: the synchronisation banner and a bar of tabs, one
// page per tab, and floating buttons each offered on its own tab only.
class PageOnglets : public QWidget
{
    Q_OBJECT

public:
    QTabBar *onglets() const { return _onglets; }

protected:
    PageOnglets(SessionController &session, const QString &nom, const QString &titre, QWidget *parent);

    void ajouterOnglet(const QString &titre, QWidget *page);
    // Shown on that tab only, and only when permis.
    BoutonFlottant *ajouterBouton(int onglet, bool permis, icones::Forme forme, const QString &nom,
                                  const QString &libelle);
    // Once the tabs and buttons are in: shows that tab, kept within the tabs there are.
    void ouvrirOnglet(int onglet);

private:
    struct BoutonOnglet
    {
        BoutonFlottant *bouton;
        int onglet;
        bool permis;
    };

    void _suivreOnglet(int onglet);

    QTabBar *_onglets;
    QStackedWidget *_pages;
    std::vector<BoutonOnglet> _boutons;
};
