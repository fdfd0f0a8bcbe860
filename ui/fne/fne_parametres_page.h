#pragma once

#include "data/tables/fne.h"
#include "socle/widgets/page_chargee.h"

#include <optional>

class SessionController;

// The server's access to the certification service: the environment, and
// for each environment its address and its API key. The keys are never
// shown back: a blank key field keeps the one the server holds.
class FneParametresPage : public PageChargee
{
public:
    explicit FneParametresPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _enregistrer();

    SessionController &_session;
    std::optional<FneParametreLocal> _lus;
    QString _environnement = QStringLiteral("test");
    QString _urlTest;
    QString _cleTest;
    QString _urlProduction;
    QString _cleProduction;
};
