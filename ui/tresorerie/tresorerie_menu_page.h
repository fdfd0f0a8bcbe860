#pragma once

#include "socle/widgets/page_chargee.h"

#include <QSet>

class SessionController;

// The entry of the treasury and expenses: the functions the user's rights
// allow, one row each, opening their page.
class TresorerieMenuPage : public PageChargee
{
    Q_OBJECT

public:
    explicit TresorerieMenuPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    SessionController &_session;
    QSet<QString> _droits;
};
