#include "ui/rh/rh_page.h"

#include "gestion/droits.h"
#include "rh/rh_service.h"
#include "src/widgets/navigation_globale.h"
#include "src/widgets/page_titree.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/rh/conge_form_page.h"
#include "ui/rh/employe_form_page.h"
#include "ui/rh/liste_conges.h"
#include "ui/rh/liste_employes.h"
#include "ui/rh/presences_jour_page.h"
#include "ui/rh/rh_de.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

RhPage::RhPage(SessionController &session, int onglet, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _droits(rhDe(session).mesDroits())
    , _onglets(new QTabBar)
    , _pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("rh"));
    auto *page = new PageTitree(QStringLiteral("Ressources humaines"), this);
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
    _onglets->addTab(QStringLiteral("Employés"));
    _onglets->addTab(QStringLiteral("Congés"));
    _onglets->addTab(QStringLiteral("Présences"));
    colonne->addWidget(_onglets);
    page->placerSousTitre(entete);

    _pages->addWidget(new ListeEmployes(session));
    _pages->addWidget(new ListeConges(session, _droits.contains(droits::rh_conges_manage)));
    _pages->addWidget(new PresencesJourPage(session, _droits.contains(droits::rh_presences_manage)));
    page->contenu()->addWidget(_pages);

    _nouveau = new BoutonFlottant(icones::Forme::ajoutPersonne, QString(), this);
    _nouveau->setObjectName(QStringLiteral("nouveau"));
    connect(_nouveau, &QToolButton::clicked, this, [this] {
        if (_onglets->currentIndex() == 0)
            NavigationGlobale::empiler(new EmployeFormPage(_session));
        else if (_onglets->currentIndex() == 1)
            NavigationGlobale::empiler(new CongeFormPage(_session));
    });
    connect(_onglets, &QTabBar::currentChanged, this, &RhPage::_suivreOnglet);
    _onglets->setCurrentIndex(std::clamp(onglet, 0, _onglets->count() - 1));
    _suivreOnglet(_onglets->currentIndex());
}

void RhPage::_suivreOnglet(int onglet)
{
    _pages->setCurrentIndex(onglet);
    const bool employes = onglet == 0 && _droits.contains(droits::rh_employes_manage);
    const bool conges = onglet == 1 && _droits.contains(droits::rh_conges_manage);
    if (employes) {
        _nouveau->setIcon(icones::icone(icones::Forme::ajoutPersonne, Qt::white));
        _nouveau->etendre(QStringLiteral("Nouvel employé"));
    }
    if (conges) {
        _nouveau->setIcon(icones::icone(icones::Forme::horloge, Qt::white));
        _nouveau->etendre(QStringLiteral("Nouveau congé"));
    }
    _nouveau->setVisible(employes || conges);
}
