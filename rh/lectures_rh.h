#pragma once

#include "data/app_database.h"

#include <optional>

// The staff records the use cases read, each read anew at every call, and
// the refusal when the employee that must exist does not.
class LecturesRh
{
public:
    explicit LecturesRh(AppDatabase &db);

    std::optional<EmployeLocal> employe(const QString &uuid) const;
    // The stored row, or the refusal "employe_introuvable".
    EmployeLocal employeExistant(const QString &uuid) const;
    std::optional<RemunerationLocale> remuneration(const QString &employeUuid) const;

private:
    AppDatabase &_db;
};
