#pragma once

#include <QCoro/QCoroTask>

class QWidget;

// The one question asked before the device is reset: every database goes,
// operations not yet sent to the server included.
QCoro::Task<bool> confirmerReinitialisation(QWidget *contexte);
