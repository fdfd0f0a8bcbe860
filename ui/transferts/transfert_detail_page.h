#pragma once

#include "session/transferts_en_ligne.h"
#include "socle/widgets/page_titree.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class SessionController;

// One stock transfer with its lines, and the actions its status allows when
// the server lets the user manage transfers: send a draft, confirm a
// reception, cancel either with a reason.
class TransfertDetailPage : public PageTitree
{
public:
    TransfertDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);

private:
    QWidget *_construire(const nlohmann::ordered_json &reponse, const std::function<void()> &recharger);
    QCoro::Task<> _agir(TransfertsEnLigne::Action action, std::optional<nlohmann::ordered_json> corps,
                        std::function<void()> recharger);
    QCoro::Task<> _annuler(std::function<void()> recharger);

    SessionController &_session;
    QString _uuid;
};
