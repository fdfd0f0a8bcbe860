#include "ui/resto/commande_resto_page.h"

#include "session/session_controller.h"

CommandeRestoPage::CommandeRestoPage(SessionController &session, std::optional<QString> commandeUuid,
                                     std::optional<QString> tableUuid, QWidget *parent)
    : PageChargee(QStringLiteral("Commande"), parent)
    , _session(session)
    , _commandeUuid(commandeUuid.value_or(QString()))
    , _tableUuid(std::move(tableUuid))
{
}

CommandeRestoPage::~CommandeRestoPage() = default;

QCoro::Task<> CommandeRestoPage::charger()
{
    co_return;
}

QWidget *CommandeRestoPage::construireCorps()
{
    return new QWidget;
}
