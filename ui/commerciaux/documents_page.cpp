#include "ui/commerciaux/documents_page.h"

#include "gestion/droits.h"
#include "ui/commerciaux/document_form_page.h"
#include "ui/commerciaux/documents_de.h"
#include "commerciaux/documents_service.h"
#include "ui/commerciaux/liste_documents.h"
#include "src/widgets/navigation_globale.h"
#include "src/widgets/page_titree.h"
#include "ui/commerciaux/relances_view.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QStackedWidget>
#include <QToolButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

DocumentsPage::DocumentsPage(SessionController &session, int onglet, QWidget *parent)
    : QWidget(parent)
    , _peutCreer(documentsDe(session).mesDroits().contains(droits::devis_create))
    , _onglets(new QTabBar)
    , _pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("documents"));
    auto *page = new PageTitree(QStringLiteral("Devis et factures"), this);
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
    for (const char *titre : {"Devis", "Factures", "À relancer"})
        _onglets->addTab(QString::fromUtf8(titre));
    colonne->addWidget(_onglets);
    page->placerSousTitre(entete);

    _pages->addWidget(new ListeDocuments(session, QStringLiteral("devis")));
    _pages->addWidget(new ListeDocuments(session, QStringLiteral("facture")));
    _pages->addWidget(new RelancesView(session));
    page->contenu()->addWidget(_pages);

    _nouveauDevis = _bouton(QStringLiteral("devis"), QStringLiteral("Nouveau devis"));
    _nouvelleFacture = _bouton(QStringLiteral("facture"), QStringLiteral("Nouvelle facture"));
    connect(this, &DocumentsPage::formulaireDemande, this, [&session](const QString &type) {
        NavigationGlobale::empiler(new DocumentFormPage(session, type));
    });
    connect(_onglets, &QTabBar::currentChanged, this, &DocumentsPage::_suivreOnglet);
    _onglets->setCurrentIndex(std::clamp(onglet, 0, 2));
    _suivreOnglet(_onglets->currentIndex());
}

BoutonFlottant *DocumentsPage::_bouton(const QString &type, const QString &libelle)
{
    auto *bouton = new BoutonFlottant(icones::Forme::ajout, libelle, this);
    bouton->setObjectName(QStringLiteral("nouveau-") + type);
    bouton->etendre(libelle);
    connect(bouton, &QToolButton::clicked, this, [this, type] { emit formulaireDemande(type); });
    return bouton;
}

void DocumentsPage::_suivreOnglet(int onglet)
{
    _pages->setCurrentIndex(onglet);
    _nouveauDevis->setVisible(_peutCreer && onglet == 0);
    _nouvelleFacture->setVisible(_peutCreer && onglet == 1);
}
