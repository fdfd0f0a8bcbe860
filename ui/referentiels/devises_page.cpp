#include "devises_page.h"

#include "page_titree.h"
#include "session_controller.h"
#include "traduction.h"

#include <QVBoxLayout>

DevisesPage::DevisesPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("devises"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new PageTitree(QStringLiteral("Devises"), this));
}
