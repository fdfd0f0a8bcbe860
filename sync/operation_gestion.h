#pragma once

#include "gestion/type_operation.h"

#include <QString>

#include <nlohmann/json.hpp>

// A server call of the online management screens in the form the outbox
// keeps it, to be sent by the synchronisation.
struct OperationGestion
{
    TypeOperation type;
    nlohmann::ordered_json payload;

    bool operator==(const OperationGestion &) const = default;
};
