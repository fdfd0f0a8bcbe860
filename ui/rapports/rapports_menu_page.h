#pragma once

#include "socle/widgets/page_chargee.h"

#include <QSet>

class SessionController;

// The reports the user's rights open, in catalogue order, each opening its
// report page.
class RapportsMenuPage : public PageChargee
{
    Q_OBJECT

public:
    explicit RapportsMenuPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    SessionController &_session;
    QSet<QString> _droits;
};
