#pragma once

#include "data/condition.h"
#include "data/tables/outbox.h"

class AppDatabase;

// The operations the server has not settled yet: waiting to be sent, or to
// be tried again. Confirmed and refused ones are done with.
Condition operationsEnAttente(const OutboxOpsTable &outbox);
bool estEnAttente(const OutboxOp &operation);

// Confirmed by the server and not followed yet by a completed
// synchronisation (every confirmed one while none is known): the rows its
// pull brings back may still be on their way. Once a run has pulled since,
// a row still missing is missing. Completion times are kept to the second:
// one in the same second as the run's end still counts, until the next run.
Condition confirmeesAvantLeRetour(AppDatabase &db);
bool estConfirmeeAvantLeRetour(AppDatabase &db, const OutboxOp &operation);
