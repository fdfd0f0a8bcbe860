#pragma once

#include "socle/widgets/page_titree.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>

#include <functional>

class Monnaie;
class SessionController;

// The projects as the server sees them: where their decision stands, their
// progress and budget use, their health and projected profit, and the
// decisions open to this user on each.
class ProjetsDecisionPage : public PageTitree
{
public:
    explicit ProjetsDecisionPage(SessionController &session, QWidget *parent = nullptr);

private:
    QWidget *_carte(const nlohmann::ordered_json &projet, const Monnaie &monnaie,
                    const std::function<void()> &recharger);

    SessionController &_session;
};
