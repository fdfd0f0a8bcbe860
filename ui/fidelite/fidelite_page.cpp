#include "ui/fidelite/fidelite_page.h"

#include "gestion/droits.h"
#include "ui/fidelite/fidelite_de.h"
#include "fidelite/fidelite_service.h"
#include "src/widgets/page_titree.h"
#include "ui/fidelite/paliers_fidelite.h"
#include "ui/fidelite/programme_fidelite.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

FidelitePage::FidelitePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _onglets(new QTabBar)
    , _pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("fidelite"));
    const QSet<QString> droits = fideliteDe(session).mesDroits();
    _peutCreer = droits.contains(droits::fidelite_paliers_create);

    auto *page = new PageTitree(QStringLiteral("Fidélité clients"), this);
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
    _onglets->addTab(QStringLiteral("Programme"));
    _onglets->addTab(QStringLiteral("Paliers"));
    colonne->addWidget(_onglets);
    page->placerSousTitre(entete);

    _paliers = new PaliersFidelite(session, droits);
    _pages->addWidget(new ProgrammeFidelite(session, droits.contains(droits::fidelite_parametres)));
    _pages->addWidget(_paliers);
    page->contenu()->addWidget(_pages);

    _nouveau = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Palier"), this);
    _nouveau->setObjectName(QStringLiteral("nouveauPalier"));
    _nouveau->etendre(QStringLiteral("Palier"));
    connect(_nouveau, &QToolButton::clicked, this, [this] { _paliers->_form(); });
    connect(_onglets, &QTabBar::currentChanged, this, &FidelitePage::_suivreOnglet);
    _suivreOnglet(_onglets->currentIndex());
}

void FidelitePage::_suivreOnglet(int onglet)
{
    _pages->setCurrentIndex(onglet);
    _nouveau->setVisible(_peutCreer && onglet == 1);
}
