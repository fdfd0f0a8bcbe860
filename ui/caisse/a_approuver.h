#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class AvecMonnaie;
class Monnaie;
class SessionController;

// The closing corrections waiting for a decision, as the server lists them,
// or the copy last kept when it cannot be reached; approved or refused by a
// holder of the approval right. Read when the tab is made and after each
// decision that went through or was queued.
class AApprouver : public QWidget
{
public:
    explicit AApprouver(SessionController &session, QWidget *parent = nullptr);

private:
    QCoro::Task<> _lire();
    QWidget *_construire(const Monnaie &monnaie);
    QWidget *_carte(const nlohmann::ordered_json &demande, bool peutDecider, const Monnaie &monnaie);
    QCoro::Task<> _decider(QString uuid, bool approuver);

    SessionController &_session;
    bool _enLecture = true;
    std::optional<nlohmann::ordered_json> _reponse;
    std::optional<QString> _erreur;
    AvecMonnaie *_liste;
};
