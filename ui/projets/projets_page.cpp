/*
 * Shows projects and tasks on one page, a tab bar driving a stack of three lists. charger() reads
 * the user's rights, construireCorps() builds the tabs and lists, and _suivreOnglet() derives the
 * visible floating button from _onglet and _droits. The buttons are made once in the constructor,
 * apart from the body.
 */
#include "ui/projets/projets_page.h"

#include "gestion/droits.h"
#include "projets/projets_service.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/page_titree.h"
#include "ui/projets/liste_projets.h"
#include "ui/projets/liste_taches.h"
#include "ui/projets/projet_form_page.h"
#include "ui/projets/projets_de.h"
#include "ui/projets/tache_form_page.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

ProjetsPage::ProjetsPage(SessionController &session, int onglet, QWidget *parent)
    : PageChargee(QStringLiteral("Projets et tâches"), parent)
    , _session(session)
    , _onglet(onglet)
    , _nouveauProjet(new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouveau projet"), this))
    , _nouvelleTache(new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouvelle tâche"), this))
{
    setObjectName(QStringLiteral("projetsPage"));
    page()->placerSousTitre(new BandeauSynchro(session));
    _nouveauProjet->setObjectName(QStringLiteral("nouveauProjet"));
    _nouveauProjet->etendre(QStringLiteral("Nouveau projet"));
    // _droits is still empty here, so both buttons stay hidden until construireCorps() calls
    // _suivreOnglet().
    _nouveauProjet->hide();
    connect(_nouveauProjet, &BoutonFlottant::clicked, this,
            [this] { NavigationGlobale::empiler(new ProjetFormPage(_session)); });
    _nouvelleTache->setObjectName(QStringLiteral("nouvelleTache"));
    _nouvelleTache->etendre(QStringLiteral("Nouvelle tâche"));
    _nouvelleTache->hide();
    connect(_nouvelleTache, &BoutonFlottant::clicked, this,
            [this] { NavigationGlobale::empiler(new TacheFormPage(_session)); });
}

ProjetsPage::~ProjetsPage() = default;

QCoro::Task<> ProjetsPage::charger()
{
    _droits = projetsDe(_session).mesDroits();
    co_return;
}

QWidget *ProjetsPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    _onglets = new QTabBar;
    _onglets->setObjectName(QStringLiteral("onglets"));
    for (const QString &titre : {QStringLiteral("Projets"), QStringLiteral("Tâches"), QStringLiteral("Mes tâches")})
        _onglets->addTab(titre);
    // Pages are added in the order of the tabs, because a tab's index is used as it is for the
    // stack.
    auto *pile = new QStackedWidget;
    pile->addWidget(new ListeProjets(_session));
    // The two task lists differ in the third argument alone, true for the user's own tasks.
    pile->addWidget(new ListeTaches(_session, std::nullopt, false, false));
    pile->addWidget(new ListeTaches(_session, std::nullopt, true, false));
    colonne->addWidget(_onglets);
    colonne->addWidget(pile, 1);
    // Set before the signal is connected, so the handler does not run; the stack and the buttons
    // are therefore brought in line by hand.
    _onglets->setCurrentIndex(_onglet);
    pile->setCurrentIndex(_onglet);
    connect(_onglets, &QTabBar::currentChanged, this, [this, pile](int index) {
        _onglet = index;
        pile->setCurrentIndex(index);
        _suivreOnglet();
    });
    _suivreOnglet();
    return corps;
}

void ProjetsPage::_suivreOnglet()
{
    // Tab 0 can offer a new project, tabs 1 and 2 a new task, so the two buttons are not shown
    // together.
    _nouveauProjet->setVisible(_onglet == 0 && _droits.contains(droits::projets_manage));
    _nouvelleTache->setVisible(_onglet != 0 && _droits.contains(droits::taches_manage));
    _nouveauProjet->raise();
    _nouvelleTache->raise();
}
