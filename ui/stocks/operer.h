#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class SessionController;

// A stock page's action, run as every page's: a refusal shows its French
// message on a red bar and gives false, success asks for a synchronisation
// run, shows succes when given and gives true.
bool operer(QWidget *page, SessionController &session, const std::function<void()> &action,
            const std::optional<QString> &succes = std::nullopt);
