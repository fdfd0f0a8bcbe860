#pragma once

#include "socle/widgets/page_chargee.h"
#include "ui/rapports/contenu_decisionnel.h"

#include <QDateTime>

#include <functional>
#include <optional>

class SessionController;

// Twelve months of sales, margin and expenses, this month's indicators, the
// treasury and the best products and customers, computed on this device
// alone from what the synchronisation brought: it reads the same offline.
class DecisionnelPage : public PageChargee
{
public:
    using Horloge = std::function<QDateTime()>;

    explicit DecisionnelPage(SessionController &session, Horloge horloge = &QDateTime::currentDateTime,
                             QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    SessionController &_session;
    Horloge _horloge;
    std::optional<QDateTime> _derniereSynchro;
    // None when the report cannot be computed on this device.
    std::optional<ContenuDecisionnel> _contenu;
};
