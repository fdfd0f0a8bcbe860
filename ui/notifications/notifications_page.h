#pragma once

#include <QCoro/QCoroTask>

#include <QWidget>

#include <nlohmann/json.hpp>

#include <functional>

class EnvoiEnLigne;
class SessionController;

// The signed-in user's notifications as the server keeps them (its copy kept
// here when it cannot be reached). A tap on an unread one marks it read, a
// button marks them all; without network the marks wait in the outbox and
// the kept copy shows them done.
class NotificationsPage : public QWidget {
public:
    explicit NotificationsPage(SessionController &session, QWidget *parent = nullptr);

private:
    using Recharger = std::function<void()>;

    QWidget *_construire(const nlohmann::ordered_json &reponse, Recharger recharger);
    QWidget *_ligne(const nlohmann::ordered_json &notification, const Recharger &recharger);
    // The screen is read again once the server or the outbox took the mark;
    // a refusal shows nothing and leaves the screen as it is.
    QCoro::Task<> _marquer(EnvoiEnLigne marque, Recharger recharger);

    SessionController &_session;
};
