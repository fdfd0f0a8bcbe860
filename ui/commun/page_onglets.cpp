/*
 * Builds a titled page whose tab bar drives a stack of pages and a set of floating buttons. Tab
 * and page are paired by position alone, so ajouterOnglet adds both together. A derived class adds
 * its tabs and buttons, then calls ouvrirOnglet; from there each tab change passes through
 * _suivreOnglet.
 */
#include "ui/commun/page_onglets.h"

#include "socle/widgets/page_titree.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

PageOnglets::PageOnglets(SessionController &session, const QString &nom, const QString &titre, QWidget *parent)
    : QWidget(parent)
    , _onglets(new QTabBar)
    , _pages(new QStackedWidget)
{
    setObjectName(nom);
    auto *page = new PageTitree(titre, this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    auto *entete = new QWidget;
    auto *colonne = new QVBoxLayout(entete);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(new BandeauSynchro(session));
    _onglets->setObjectName(QStringLiteral("onglets"));
    _onglets->setExpanding(true);
    colonne->addWidget(_onglets);
    page->placerSousTitre(entete);
    page->contenu()->addWidget(_pages);
    connect(_onglets, &QTabBar::currentChanged, this, &PageOnglets::_suivreOnglet);
}

void PageOnglets::ajouterOnglet(const QString &titre, QWidget *page)
{
    // The page goes in first: the first tab added becomes current and emits at once, and
    // _suivreOnglet then looks for its page.
    _pages->addWidget(page);
    _onglets->addTab(titre);
}

BoutonFlottant *PageOnglets::ajouterBouton(int onglet, bool permis, icones::Forme forme, const QString &nom,
                                           const QString &libelle)
{
    auto *bouton = new BoutonFlottant(forme, libelle, this);
    bouton->setObjectName(nom);
    bouton->etendre(libelle);
    _boutons.push_back({.bouton = bouton, .onglet = onglet, .permis = permis});
    return bouton;
}

void PageOnglets::ouvrirOnglet(int onglet)
{
    // With three tabs, 5 becomes 2 and -1 becomes 0; at least one tab must exist, as clamp needs
    // its bounds in order.
    _onglets->setCurrentIndex(std::clamp(onglet, 0, _onglets->count() - 1));
    // Called directly because the bar emits nothing when the index is unchanged, as for tab 0, and
    // the buttons would keep their earlier visibility.
    _suivreOnglet(_onglets->currentIndex());
}

void PageOnglets::_suivreOnglet(int onglet)
{
    _pages->setCurrentIndex(onglet);
    for (const BoutonOnglet &bouton : _boutons)
        bouton.bouton->setVisible(bouton.permis && bouton.onglet == onglet);
}
