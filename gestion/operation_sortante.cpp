#include "gestion/operation_sortante.h"

#include "data/app_database.h"

namespace {

// The dump is UTF-8 already: bound as such, the text of a large snapshot
// skips the round trip through UTF-16.
Valeur<QString> texteJson(const nlohmann::ordered_json &valeur)
{
    return Valeur<QString>::expression({QStringLiteral("?"), {TexteUtf8{QByteArray::fromStdString(valeur.dump())}}});
}

} // namespace

void mettreEnFile(AppDatabase &db, const OperationSortante &operation)
{
    db.inserer(db.outboxOps(),
               OutboxOpsCompanion{.opUuid = operation.opUuid,
                                  .type = operation.type,
                                  .payload = texteJson(operation.payload),
                                  .annulation = operation.annulation ? texteJson(*operation.annulation) : Valeur<QString>(),
                                  .creeLe = operation.creeLe});
}
