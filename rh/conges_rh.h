#pragma once

#include "data/tables/rh.h"
#include "data/tables/rh_conges.h"
#include "gestion/contexte_local.h"
#include "rh/conges_presences.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LecturesRh;
class RequeteSurveillee;

// Leave: the requests, their decision and cancellation, and each employee's
// balance of the year. Days are calendar days, stored and compared as their
// YYYY-MM-DD text.
class CongesRh
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    CongesRh(const ContexteLocal &contexte, const LecturesRh &lectures);

    // The employees leave can be asked for and whose attendance is taken,
    // in the table's order.
    std::vector<EmployeLocal> employesActifs() const;
    Surveillance observerEmployesActifs(std::function<void(const std::vector<EmployeLocal> &)> ecouteur) const;
    // Latest first day first; one employee's, or everyone's.
    Surveillance observer(std::function<void(const std::vector<CongeLocal> &)> ecouteur,
                          const std::optional<QString> &employeUuid) const;
    // For an active employee, at least one working day, overlapping none of
    // his leave still asked for or approved. Gives the new leave's uuid.
    QString demander(const QString &employeUuid, const QString &typeConge, const QDate &debut, const QDate &fin,
                     const QString &motif);
    // Only a leave still asked for; the decider is the signed-in user's name.
    void decider(const QString &uuid, bool approuver);
    // A leave asked for or approved.
    void annuler(const QString &uuid);
    // Of the current year by the clock; an unknown employee accrues from January.
    SoldeConges solde(const QString &employeUuid) const;

private:
    // The stored leave, or the refusal "conge_introuvable".
    CongeLocal _existant(const QString &uuid) const;

    const ContexteLocal &_contexte;
    const LecturesRh &_lectures;
    AppDatabase &_db;
};
