#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "rh/conges_presences.h"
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

    // Today by the service's clock: the day leaving dates and leave balances
    // are counted on.
    QDate aujourdhui() const { return _horloge().date(); }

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

    // Leave and attendance. Days are calendar days; a day is stored and
    // compared as its YYYY-MM-DD text.

    // The employees leave can be asked for and whose attendance is taken,
    // in the table's order.
    std::vector<EmployeLocal> employesActifs();
    Surveillance observerEmployesActifs(std::function<void(const std::vector<EmployeLocal> &)> ecouteur);
    // Monday to Saturday, both bounds included; 0 when fin comes before debut.
    static qint64 joursOuvrables(const QDate &debut, const QDate &fin);
    // Latest first day first; one employee's, or everyone's.
    Surveillance observerConges(std::function<void(const std::vector<CongeLocal> &)> ecouteur,
                                const std::optional<QString> &employeUuid = std::nullopt);
    // For an active employee, at least one working day, overlapping none of
    // his leave still asked for or approved. Gives the new leave's uuid.
    QString demanderConge(const QString &employeUuid, const QString &typeConge, const QDate &debut, const QDate &fin,
                          const QString &motif);
    // Only a leave still asked for; the decider is the signed-in user's name.
    void deciderConge(const QString &uuid, bool approuver);
    // A leave asked for or approved.
    void annulerConge(const QString &uuid);
    // Of the current year by the clock; an unknown employee accrues from January.
    SoldeConges soldeConges(const QString &employeUuid);
    Surveillance observerPresences(const QString &jour,
                                   std::function<void(const std::vector<PresenceLocale> &)> ecouteur);
    // One row per employee and day, whatever his status: a new status takes
    // the day's row over, its times and note kept.
    void enregistrerPresence(const QString &employeUuid, const QDate &jour, const QString &statut);
    ResumePresences resumePresences(const QString &employeUuid, const QDate &du, const QDate &au);

protected:
    // The stored row, or "Employé introuvable.".
    EmployeLocal _employeExistant(const QString &uuid);
    // The stored leave, or "Demande introuvable.".
    CongeLocal _congeExistant(const QString &uuid);
};
