#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

// Ends once page is closed: taken off its route stack or deleted. It resumes
// from the event loop, never from inside the move that closed the page; at
// once when the page is no longer shown.
QCoro::Task<> fermeture(QPointer<QWidget> page);
