#pragma once

#include "data/app_database.h"
#include "gestion/gestion_exception.h"
#include "gestion/service_local.h"
#include "rh/conges_presences.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// The adjustment types in the order the pages offer them; the first two add
// to the pay, the last two take from it.
inline constexpr std::array<std::pair<const char *, const char *>, 4> typesAjustement{{
    {"prime", "Prime"},
    {"avantage", "Avantage en nature"},
    {"retenue", "Retenue"},
    {"avance", "Avance sur salaire"},
}};

// A payslip's statuses with their labels; the server may send others.
inline constexpr std::array<std::pair<const char *, const char *>, 3> statutsBulletin{{
    {"brouillon", "Brouillon"},
    {"valide", "Validé"},
    {"paye", "Payé"},
}};

// What the form of a contribution gives; rates and the allowance in percent
// as typed, amounts in minor units.
struct SaisieCotisation
{
    QString code{};
    QString libelle{};
    std::optional<double> tauxEmploye{};
    std::optional<double> tauxEmployeur{};
    std::optional<qint64> plafond{};
    double abattement = 100;
    QString baseRetenue = QStringLiteral("imposable");
    std::optional<qint64> fixeEmploye{};
    std::optional<qint64> fixeEmployeur{};
    bool actif = true;
    qint64 ordre = 0;
};

// Payroll on the workstation: the adjustments of each employee's month, the
// income-tax scale and the contributions, kept offline and queued for the
// server; the requests that the server compute a month's payslips, and the
// status of the payslips it sends back. Nothing here computes pay. A refusal
// is a GestionException thrown before anything is written.
class PaieService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    PaieService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~PaieService();

    // "2025-03" for any day of March 2025, the year on four digits.
    static QString periodeDe(const QDate &jour);
    // "mars 2025"; a text that is no year and month 1 to 12 comes back as it is.
    static QString libellePeriode(const QString &periode);
    static bool estGain(const QString &typeAjustement);
    QDate aujourdhui() const { return _horloge().date(); }

    // Adjustments: latest month first.
    Surveillance observerAjustements(const QString &employeUuid,
                                     std::function<void(const std::vector<AjustementPaieLocal> &)> ecouteur);
    // A deduction is never taxable nor recurring, whatever the flags say.
    QString ajouterAjustement(const QString &employeUuid, const QString &type, const QString &libelle, qint64 montant,
                              const QString &periode, bool imposable, bool recurrent);
    void supprimerAjustement(const QString &uuid);

    // Payslips, as the server sends them.
    Surveillance observerBulletins(const QString &periode,
                                   std::function<void(const std::vector<BulletinLocal> &)> ecouteur);
    Surveillance observerBulletin(const QString &uuid,
                                  std::function<void(const std::optional<BulletinLocal> &)> ecouteur);
    std::optional<BulletinLocal> bulletin(const QString &uuid);
    // Salary lines first, "Salaire de base" leading, then bonuses, benefits,
    // income tax, contributions, deductions and the others.
    std::vector<BulletinLigneLocale> lignes(const QString &bulletinUuid);
    // Whether a computation request for that month still waits to be sent.
    bool generationEnAttente(const QString &periode);
    // Each call queues one more request: the server computes again.
    void demanderGeneration(const QString &periode);
    void validerBulletin(const QString &uuid);
    // Paid today by the service's clock.
    void payerBulletin(const QString &uuid);
    // A draft only, with its lines.
    void supprimerBulletin(const QString &uuid);

    // The income-tax scale, by order then lower bound.
    Surveillance observerBareme(std::function<void(const std::vector<BaremeItsLocal> &)> ecouteur);
    // taux in percent; a bracket saved again keeps the label the server gave it.
    QString enregistrerTranche(qint64 min, std::optional<qint64> max, double taux, qint64 partDeductible,
                               qint64 ordre, const std::optional<QString> &uuid);
    void supprimerTranche(const QString &uuid);
    // The contributions, active or not, by order then code.
    Surveillance observerCotisations(std::function<void(const std::vector<CotisationLocale> &)> ecouteur);
    QString enregistrerCotisation(const SaisieCotisation &saisie, const std::optional<QString> &uuid);
    void supprimerCotisation(const QString &uuid);

protected:
    // The refusal of a value the user typed.
    static GestionException _invalide(const QString &message);
    void _periodeValide(const QString &periode) const;
    BulletinLocal _bulletinExistant(const QString &uuid);
};
