/*
 * Builds a two-tab page in which a tab bar drives a stack of two widgets, both created up front
 * with the same session controller. The bar sits in the titled page's subtitle area and the stack
 * in its content.
 */
#include "ui/caisse/corrections_cloture_page.h"

#include "ui/caisse/a_approuver.h"
#include "socle/widgets/page_titree.h"
#include "ui/caisse/sessions_fermees.h"
#include "socle/base/traduction.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

CorrectionsCloturePage::CorrectionsCloturePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _onglets(new QTabBar)
    , _pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("correctionsCloture"));
    auto *page = new PageTitree(traduction::tr(QStringLiteral("Corrections de clôture")), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    _onglets->setObjectName(QStringLiteral("onglets"));
    _onglets->setExpanding(true);
    _onglets->addTab(traduction::tr(QStringLiteral("Sessions")));
    _onglets->addTab(traduction::tr(QStringLiteral("À approuver")));
    page->placerSousTitre(_onglets);
    // The pages must be added in the order of the tabs, since the connection below hands the tab
    // index straight to setCurrentIndex: index 1, "À approuver", shows the second page added.
    _pages->addWidget(new SessionsFermees(session));
    _pages->addWidget(new AApprouver(session));
    page->contenu()->addWidget(_pages);
    connect(_onglets, &QTabBar::currentChanged, _pages, &QStackedWidget::setCurrentIndex);
}
