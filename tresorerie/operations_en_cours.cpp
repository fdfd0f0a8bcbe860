#include "tresorerie/operations_en_cours.h"

#include "data/app_database.h"
#include "data/operations_en_attente.h"

std::vector<OutboxOp> operationsEnCours(AppDatabase &db, const std::vector<QString> &types)
{
    const auto &outbox = db.outboxOps();
    Condition enCours = operationsEnAttente(outbox);
    const Condition confirmee = outbox.etat().egal(texteDe(OutboxOpEtat::confirme));
    const auto dernierSucces = db.lireEtat(QStringLiteral("dernier_sync_reussi"));
    const QDateTime depuis = dernierSucces ? QDateTime::fromString(*dernierSucces, Qt::ISODateWithMs) : QDateTime();
    // Completion times are kept to the second: one in the same second as the
    // run's end still counts, until the next run.
    if (depuis.isValid())
        enCours = enCours
                  || (confirmee
                      && outbox.termineLe().superieurOuEgal(QDateTime::fromSecsSinceEpoch(depuis.toSecsSinceEpoch())));
    else
        enCours = enCours || confirmee;
    return db.selectionner(outbox,
                           {.condition = outbox.type().dans(types) && enCours, .ordre = {outbox.id().croissant()}});
}
