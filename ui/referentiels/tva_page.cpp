#include "tva_page.h"

#include "page_titree.h"
#include "session_controller.h"
#include "traduction.h"

#include <QVBoxLayout>

TvaPage::TvaPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("tva"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new PageTitree(QStringLiteral("Taux de TVA"), this));
}
