#pragma once

#include "data/tables/outbox.h"

#include <QString>

#include <vector>

class AppDatabase;

// The treasury operations of these types whose effect the local tables do
// not show yet, oldest first: those the server has not settled, and those it
// confirmed after the last successful synchronisation, whose rows and
// balances no completed pull has brought back yet. A confirmed operation that stopped
// counting at once would leave a window in which it could be made twice.
std::vector<OutboxOp> operationsEnCours(AppDatabase &db, const std::vector<QString> &types);
