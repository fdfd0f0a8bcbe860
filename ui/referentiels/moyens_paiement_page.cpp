#include "moyens_paiement_page.h"

#include "page_titree.h"
#include "session_controller.h"
#include "traduction.h"

#include <QVBoxLayout>

MoyensPaiementPage::MoyensPaiementPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("moyensPaiement"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new PageTitree(QStringLiteral("Moyens de paiement"), this));
}
