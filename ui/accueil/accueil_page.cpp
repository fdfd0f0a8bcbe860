#include "accueil_page.h"

#include "bouton_menu.h"
#include "orvantis_theme.h"
#include "page_titree.h"
#include "session_controller.h"

#include <QLabel>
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

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
}
