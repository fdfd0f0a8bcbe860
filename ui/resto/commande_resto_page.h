#pragma once

#include "src/widgets/page_chargee.h"

#include <QString>

#include <optional>

class SessionController;

// One restaurant order, at a table or to take away: products found by text
// or barcode are added, lines changed, removed, served and sent to the
// kitchen, and the order is held, moved, cancelled or handed to the till's
// payment page. Every change goes through the restaurant service; the screen
// follows the stored order and its lines.
class CommandeRestoPage : public PageChargee
{
public:
    // commandeUuid: the order to follow; none opens a new one at the first
    // product. tableUuid: the order's table; none for take-away.
    CommandeRestoPage(SessionController &session, std::optional<QString> commandeUuid = std::nullopt,
                      std::optional<QString> tableUuid = std::nullopt, QWidget *parent = nullptr);
    ~CommandeRestoPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    SessionController &_session;
    QString _commandeUuid;
    const std::optional<QString> _tableUuid;
};
