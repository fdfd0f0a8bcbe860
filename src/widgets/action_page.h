#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

// Starts a page's flow without waiting for it. A failure that escapes it is
// shown in a red snack bar on the page (when the page is still there), and an
// unexpected one is also logged: nothing reaches Qt's event loop.
void lancerAction(QWidget *page, std::function<QCoro::Task<>()> action);
