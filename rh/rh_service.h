#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "rh/employe_saisie.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// The staff on the workstation: employees and their pay terms, each change
// written locally and queued for the server in one transaction. The server
// gives the employee numbers and computes the pay. A refusal is a
// GestionException thrown before anything is written; every operation reads
// the rights and the rows anew.
class RhService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    RhService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~RhService();

    std::optional<EmployeLocal> employe(const QString &uuid);
    // The employee, none when there is no such row: at once, then after every
    // change of the table, until the surveillance is dropped.
    Surveillance observerEmploye(const QString &uuid, std::function<void(const std::optional<EmployeLocal> &)> ecouteur);
    // Every employee by name, then first name.
    Surveillance observerEmployes(std::function<void(const std::vector<EmployeLocal> &)> ecouteur);
    std::optional<RemunerationLocale> remuneration(const QString &employeUuid);

    // The first name and the name; the name alone without a first name.
    static QString nomComplet(const EmployeLocal &employe);

    // A pay-terms row is written with the employee when a base salary or a
    // mobile-money number is given. Gives the new employee's uuid.
    QString creerEmploye(const EmployeSaisie &saisie, std::optional<qint64> salaireBase, qint64 sursalaire,
                         qint64 primeTransport, const std::optional<QString> &mobileMoney);
    // Sends only the fields that differ from the stored row; nothing at all
    // when none does.
    void modifierEmploye(const QString &uuid, const EmployeSaisie &saisie);
    // Refused while leave, attendance or payroll rows name the employee.
    void supprimerEmploye(const QString &uuid);
    void changerStatut(const QString &uuid, const QString &statut);
    // Keeps the bank details the server holds: only it writes them.
    void definirRemuneration(const QString &employeUuid, qint64 salaireBase, qint64 sursalaire, qint64 primeTransport,
                             const std::optional<QString> &mobileMoney);

protected:
    void _exiger(const QStringList &codes);
    // The stored row, or "Employé introuvable.".
    EmployeLocal _employeExistant(const QString &uuid);
};
