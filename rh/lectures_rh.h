#pragma once

#include "data/app_database.h"
#include "data/instantane_annulation.h"

#include <nlohmann/json.hpp>

#include <optional>

// The staff records the use cases read, each read anew at every call, and
// the refusal when the employee that must exist does not.
class LecturesRh
{
public:
    using Json = nlohmann::ordered_json;

    explicit LecturesRh(AppDatabase &db);

    std::optional<EmployeLocal> employe(const QString &uuid) const;
    // The stored row, or the refusal "employe_introuvable".
    EmployeLocal employeExistant(const QString &uuid) const;
    std::optional<RemunerationLocale> remuneration(const QString &employeUuid) const;

    // The undo entry of the row as it stands now, "ligne" null when there is
    // none: called inside the write's transaction, it holds what the change
    // replaces.
    template<class T>
    static Json instantane(const T &table, const QString &uuid)
    {
        return InstantaneAnnulation::entree(table, uuid, table.trouver(uuid));
    }

private:
    AppDatabase &_db;
};
