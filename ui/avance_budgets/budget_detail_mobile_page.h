#pragma once

#include "socle/widgets/page_titree.h"

class SessionController;

// One budget as the server analyses it: its status, the amounts asked,
// granted, spent and left, how much of it is used, its lines, and the
// decisions the server lets this user take on it now.
class BudgetDetailMobilePage : public PageTitree
{
public:
    BudgetDetailMobilePage(SessionController &session, QString uuid, QWidget *parent = nullptr);

private:
    SessionController &_session;
    const QString _uuid;
};
