#include "accueil_page.h"

#include "bouton_menu.h"
#include "navigation_globale.h"
#include "orvantis_theme.h"
#include "page_titree.h"
#include "session_controller.h"
#include "synchro/bandeau_synchro.h"
#include "synchro/synchro_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccueilPage::AccueilPage(SessionController &controleur, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accueil"));
    auto *page = new PageTitree(QStringLiteral("Accueil"), this);
    page->placerEnTete(new BoutonMenu);
    auto *societe = new QLabel(controleur.societeNom().value_or(QString()));
    societe->setObjectName(QStringLiteral("societe"));
    societe->setTextFormat(Qt::PlainText);
    donnerRole(societe, Role::titre);
    page->contenu()->addWidget(societe);
    page->placerSousTitre(new BandeauSynchro(controleur));
    // Until the side menu comes, the synchronisation page is reached from here.
    auto *synchronisation = new QPushButton(QStringLiteral("Synchronisation"));
    synchronisation->setObjectName(QStringLiteral("synchronisation"));
    donnerRole(synchronisation, Role::contour);
    connect(synchronisation, &QPushButton::clicked, this,
            [&controleur] { NavigationGlobale::empiler(new SynchroPage(controleur)); });
    page->contenu()->addWidget(synchronisation);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
}
