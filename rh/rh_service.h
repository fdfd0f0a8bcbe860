#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "rh/conges_presences.h"
#include "rh/conges_rh.h"
#include "rh/employe_saisie.h"
#include "rh/employes_rh.h"
#include "rh/lectures_rh.h"
#include "rh/presences_rh.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The staff on the workstation, as the pages and the session reach it: one
// entry over the use cases that share the management context (employees and
// their pay terms, leave, attendance). Each change is written locally and
// queued for the server in one transaction; the server gives the employee
// numbers and computes the pay. A refusal is a GestionException with its own
// code, thrown before anything is written; every operation reads the rights
// and the rows anew.
class RhService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    RhService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~RhService();

    std::optional<EmployeLocal> employe(const QString &uuid) { return _lectures.employe(uuid); }
    // The employee, none when there is no such row: at once, then after every
    // change of the table, until the surveillance is dropped.
    Surveillance observerEmploye(const QString &uuid, std::function<void(const std::optional<EmployeLocal> &)> ecouteur)
    {
        return _employes.observer(uuid, std::move(ecouteur));
    }
    // Every employee by name, then first name.
    Surveillance observerEmployes(std::function<void(const std::vector<EmployeLocal> &)> ecouteur)
    {
        return _employes.observerTous(std::move(ecouteur));
    }
    std::optional<RemunerationLocale> remuneration(const QString &employeUuid)
    {
        return _lectures.remuneration(employeUuid);
    }

    // Today by the service's clock: the day leaving dates and leave balances
    // are counted on.
    QDate aujourdhui() const { return _horloge().date(); }

    // The first name and the name; the name alone without a first name.
    static QString nomComplet(const EmployeLocal &employe);

    QString creerEmploye(const EmployeSaisie &saisie, std::optional<qint64> salaireBase, qint64 sursalaire,
                         qint64 primeTransport, const std::optional<QString> &mobileMoney)
    {
        return _employes.creer(saisie, salaireBase, sursalaire, primeTransport, mobileMoney);
    }
    void modifierEmploye(const QString &uuid, const EmployeSaisie &saisie) { _employes.modifier(uuid, saisie); }
    void supprimerEmploye(const QString &uuid) { _employes.supprimer(uuid); }
    void changerStatut(const QString &uuid, const QString &statut) { _employes.changerStatut(uuid, statut); }
    void definirRemuneration(const QString &employeUuid, qint64 salaireBase, qint64 sursalaire, qint64 primeTransport,
                             const std::optional<QString> &mobileMoney)
    {
        _employes.definirRemuneration(employeUuid, salaireBase, sursalaire, primeTransport, mobileMoney);
    }

    std::vector<EmployeLocal> employesActifs() { return _conges.employesActifs(); }
    Surveillance observerEmployesActifs(std::function<void(const std::vector<EmployeLocal> &)> ecouteur)
    {
        return _conges.observerEmployesActifs(std::move(ecouteur));
    }
    // Monday to Saturday, both bounds included; 0 when fin comes before debut.
    static qint64 joursOuvrables(const QDate &debut, const QDate &fin);
    Surveillance observerConges(std::function<void(const std::vector<CongeLocal> &)> ecouteur,
                                const std::optional<QString> &employeUuid = std::nullopt)
    {
        return _conges.observer(std::move(ecouteur), employeUuid);
    }
    QString demanderConge(const QString &employeUuid, const QString &typeConge, const QDate &debut, const QDate &fin,
                          const QString &motif)
    {
        return _conges.demander(employeUuid, typeConge, debut, fin, motif);
    }
    void deciderConge(const QString &uuid, bool approuver) { _conges.decider(uuid, approuver); }
    void annulerConge(const QString &uuid) { _conges.annuler(uuid); }
    SoldeConges soldeConges(const QString &employeUuid) { return _conges.solde(employeUuid); }

    Surveillance observerPresences(const QString &jour, std::function<void(const std::vector<PresenceLocale> &)> ecouteur)
    {
        return _presences.observer(jour, std::move(ecouteur));
    }
    void enregistrerPresence(const QString &employeUuid, const QDate &jour, const QString &statut)
    {
        _presences.enregistrer(employeUuid, jour, statut);
    }
    ResumePresences resumePresences(const QString &employeUuid, const QDate &du, const QDate &au)
    {
        return _presences.resume(employeUuid, du, au);
    }

private:
    LecturesRh _lectures;
    EmployesRh _employes;
    CongesRh _conges;
    PresencesRh _presences;
};
