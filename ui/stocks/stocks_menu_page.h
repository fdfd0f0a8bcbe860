#pragma once

#include "socle/widgets/page_chargee.h"

#include <QSet>

class SessionController;

// The entry of the stock: one row per stock function the user's rights
// allow, opening its page. The rows only steer the user; each operation
// checks its own right in the service.
class StocksMenuPage : public PageChargee
{
public:
    explicit StocksMenuPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    SessionController &_session;
    QSet<QString> _droits;
};
