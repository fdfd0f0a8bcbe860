/*
 * One outbox query covers both groups, so an operation that passes from unsettled to confirmed
 * stays in the result, at its place by id.
 */
#include "tresorerie/operations_en_cours.h"

#include "data/app_database.h"
#include "data/operations_en_attente.h"

std::vector<OutboxOp> operationsEnCours(AppDatabase &db, const std::vector<QString> &types)
{
    const auto &outbox = db.outboxOps();
    return db.selectionner(outbox, {.condition = outbox.type().dans(types)
                                                 && (operationsEnAttente(outbox) || confirmeesAvantLeRetour(db)),
                                    .ordre = {outbox.id().croissant()}});
}
