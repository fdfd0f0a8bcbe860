/*
 * Answers each question in two forms, a condition for queries and a test on an operation already
 * loaded, so a change to one form concerns the other too.
 */
#include "data/operations_en_attente.h"

#include "data/app_database.h"
#include "data/donnees_recues.h"

namespace {

std::optional<QDateTime> retourDepuis(AppDatabase &db)
{
    const auto succes = derniereSynchro(db);
    if (!succes)
        return std::nullopt;
    // Drops the milliseconds: a run ended at 10:00:05.700 compares as 10:00:05, so an operation
    // completed at 10:00:05 still passes the >= test.
    return QDateTime::fromSecsSinceEpoch(succes->toSecsSinceEpoch());
}

} // namespace

Condition operationsEnAttente(const OutboxOpsTable &outbox)
{
    return outbox.etat().dans({texteDe(OutboxOpEtat::en_attente), texteDe(OutboxOpEtat::a_reessayer)});
}

bool estEnAttente(const OutboxOp &operation)
{
    const auto etat = lireOutboxOpEtat(operation.etat());
    return etat == OutboxOpEtat::en_attente || etat == OutboxOpEtat::a_reessayer;
}

Condition confirmeesAvantLeRetour(AppDatabase &db)
{
    const auto &outbox = db.outboxOps();
    const Condition confirmee = outbox.etat().egal(texteDe(OutboxOpEtat::confirme));
    const auto depuis = retourDepuis(db);
    // Without a known synchronisation there is no time bound, and the state alone decides.
    return depuis ? confirmee && outbox.termineLe().superieurOuEgal(*depuis) : confirmee;
}

bool estConfirmeeAvantLeRetour(AppDatabase &db, const OutboxOp &operation)
{
    if (lireOutboxOpEtat(operation.etat()) != OutboxOpEtat::confirme)
        return false;
    const auto depuis = retourDepuis(db);
    return !depuis || !operation.termineLe() || *operation.termineLe() >= *depuis;
}
