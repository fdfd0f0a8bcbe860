#pragma once

#include "data/tables/rh.h"
#include "gestion/contexte_local.h"
#include "rh/employe_saisie.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LecturesRh;
class RequeteSurveillee;

// The staff register: employees and their pay terms. The server gives the
// employee numbers and keeps the bank details.
class EmployesRh
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    EmployesRh(const ContexteLocal &contexte, const LecturesRh &lectures);

    // The employee, none when there is no such row: at once, then after every
    // change of the table, until the surveillance is dropped.
    Surveillance observer(const QString &uuid, std::function<void(const std::optional<EmployeLocal> &)> ecouteur) const;
    // Every employee by name, then first name.
    Surveillance observerTous(std::function<void(const std::vector<EmployeLocal> &)> ecouteur) const;

    // A pay-terms row is written with the employee when a base salary or a
    // mobile-money number is given. Gives the new employee's uuid.
    QString creer(const EmployeSaisie &saisie, std::optional<qint64> salaireBase, qint64 sursalaire,
                  qint64 primeTransport, const std::optional<QString> &mobileMoney);
    // Sends only the fields that differ from the stored row; nothing at all
    // when none does.
    void modifier(const QString &uuid, const EmployeSaisie &saisie);
    // Refused while leave, attendance or payroll rows name the employee.
    void supprimer(const QString &uuid);
    void changerStatut(const QString &uuid, const QString &statut);
    // Keeps the bank details the server holds: only it writes them.
    void definirRemuneration(const QString &employeUuid, qint64 salaireBase, qint64 sursalaire, qint64 primeTransport,
                             const std::optional<QString> &mobileMoney);

private:
    const ContexteLocal &_contexte;
    const LecturesRh &_lectures;
    AppDatabase &_db;
};
