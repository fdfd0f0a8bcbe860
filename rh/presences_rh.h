#pragma once

#include "data/tables/rh_conges.h"
#include "gestion/contexte_local.h"
#include "rh/conges_presences.h"

#include <functional>
#include <memory>
#include <vector>

class LecturesRh;
class RequeteSurveillee;

// Attendance: one row per employee and day, and its summary over a period.
class PresencesRh
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    PresencesRh(const ContexteLocal &contexte, const LecturesRh &lectures);

    Surveillance observer(const QString &jour, std::function<void(const std::vector<PresenceLocale> &)> ecouteur) const;
    // Whatever the employee's status: a new status takes the day's row over,
    // its times and note kept.
    void enregistrer(const QString &employeUuid, const QDate &jour, const QString &statut);
    ResumePresences resume(const QString &employeUuid, const QDate &du, const QDate &au) const;

private:
    const ContexteLocal &_contexte;
    const LecturesRh &_lectures;
    AppDatabase &_db;
};
