#include "gestion/operation_sortante.h"

#include "data/app_database.h"

namespace {

QString texteJson(const nlohmann::ordered_json &valeur)
{
    return QString::fromStdString(valeur.dump());
}

} // namespace

void mettreEnFile(AppDatabase &db, const OperationSortante &operation)
{
    OutboxOpsCompanion autres;
    if (operation.annulation)
        autres.annulation = texteJson(*operation.annulation);
    db.inserer(db.outboxOps(), OutboxOpsCompanion::insert(operation.opUuid, operation.type,
                                                          texteJson(operation.payload), operation.creeLe, autres));
}
