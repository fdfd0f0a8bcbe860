#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class SessionController;

// Runs one service operation from a page. Done: asks the session's scheduler
// for a run, shows succes when given, and answers true. Refused or failed:
// shows the French reason on a red bar (the unexpected are logged), asks for
// nothing and answers false. Nothing escapes it.
bool executer(QWidget *page, SessionController &session, const std::function<void()> &action,
              const std::optional<QString> &succes = std::nullopt);
