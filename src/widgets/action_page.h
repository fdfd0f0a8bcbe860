#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

class QWidget;

// Starts a page's flow without waiting for it. A failure that escapes it is
// shown in a red snack bar on the page (when the page is still there), and an
// unexpected one is also logged: nothing reaches Qt's event loop.
void lancerAction(QWidget *page, std::function<QCoro::Task<>()> action);

// The French text of a failure a page shows: a refusal's own message, the
// server's text, or the general one for the unexpected, which are logged.
QString texteEchec(const std::exception_ptr &echec);
