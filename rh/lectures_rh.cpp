/*
 * Turns single-row lookups into optional results; employeExistant alone turns an empty one into a
 * thrown refusal, so its callers use the employee without testing it.
 */
#include "rh/lectures_rh.h"

#include "rh/refus_rh.h"

LecturesRh::LecturesRh(AppDatabase &db)
    : _db(db)
{
}

std::optional<EmployeLocal> LecturesRh::employe(const QString &uuid) const
{
    return _db.employesLocaux().trouver(uuid);
}

EmployeLocal LecturesRh::employeExistant(const QString &uuid) const
{
    std::optional<EmployeLocal> ligne = employe(uuid);
    if (!ligne)
        throw refusRh(RefusRh::employeIntrouvable);
    // The test above guarantees a row, so moving it out spares a copy.
    return std::move(*ligne);
}

std::optional<RemunerationLocale> LecturesRh::remuneration(const QString &employeUuid) const
{
    const auto &remunerations = _db.remunerationsLocales();
    return _db.premier(remunerations, Selection{.condition = remunerations.employeUuid().egal(employeUuid)});
}
