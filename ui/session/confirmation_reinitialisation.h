#pragma once

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// The one question asked before the device is reset: every database goes,
// operations not yet sent to the server included. nonEnvoyees is their
// count, none when the database cannot be read to count them.
QCoro::Task<bool> confirmerReinitialisation(QWidget *contexte, std::optional<int> nonEnvoyees);
