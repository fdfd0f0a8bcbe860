#include "ui/rapports/rapport_page.h"

#include "src/widgets/indicateur_progression.h"
#include "src/widgets/page_titree.h"

#include <QVBoxLayout>

RapportPage::RapportPage(SessionController &session, const EntreeRapport &entree, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _entree(entree)
    , _page(new PageTitree(entree.titre, this))
{
    setObjectName(QStringLiteral("rapportPage"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    _page->remplacerCorps(vueChargement());
}
