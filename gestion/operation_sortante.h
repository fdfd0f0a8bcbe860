#pragma once

#include "gestion/type_operation.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class AppDatabase;

// One local change as the server must learn it: written into the outbox in
// the change's own transaction, its state and attempts left to their
// defaults for the push.
struct OperationSortante
{
    QString opUuid;
    TypeOperation type;
    nlohmann::ordered_json payload;
    // The undo snapshot; none leaves the column null.
    std::optional<nlohmann::ordered_json> annulation;
    QDateTime creeLe;
};

void mettreEnFile(AppDatabase &db, const OperationSortante &operation);
