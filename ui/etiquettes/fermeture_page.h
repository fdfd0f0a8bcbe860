#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

// Ends once page is gone (closed and deleted), from the event loop, never
// from inside its destructor; at once when it is already gone.
QCoro::Task<> fermeture(QPointer<QWidget> page);
