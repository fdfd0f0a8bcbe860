#pragma once

#include "data/condition.h"
#include "data/tables/outbox.h"

// The operations the server has not settled yet: waiting to be sent, or to
// be tried again. Confirmed and refused ones are done with.
Condition operationsEnAttente(const OutboxOpsTable &outbox);
bool estEnAttente(const OutboxOp &operation);
