#include "data/operations_en_attente.h"

Condition operationsEnAttente(const OutboxOpsTable &outbox)
{
    return outbox.etat().dans({texteDe(OutboxOpEtat::en_attente), texteDe(OutboxOpEtat::a_reessayer)});
}

bool estEnAttente(const OutboxOp &operation)
{
    const auto etat = lireOutboxOpEtat(operation.etat());
    return etat == OutboxOpEtat::en_attente || etat == OutboxOpEtat::a_reessayer;
}
