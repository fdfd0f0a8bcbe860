#pragma once

#include "data/tables/paie_bulletins.h"
#include "gestion/contexte_local.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// Payslips as the server computes and sends them: the requests that it
// compute a month, and the statuses the workstation moves them through
// (draft, validated, paid).
class BulletinsPaie
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    explicit BulletinsPaie(const ContexteLocal &contexte);

    Surveillance observerMois(const QString &periode,
                              std::function<void(const std::vector<BulletinLocal> &)> ecouteur) const;
    Surveillance observer(const QString &uuid, std::function<void(const std::optional<BulletinLocal> &)> ecouteur) const;
    std::optional<BulletinLocal> bulletin(const QString &uuid) const;
    // Salary lines first, "Salaire de base" leading, then bonuses, benefits,
    // income tax, contributions, deductions and the others.
    std::vector<BulletinLigneLocale> lignes(const QString &bulletinUuid) const;
    // Whether a computation request for that month still waits to be sent.
    bool generationEnAttente(const QString &periode) const;
    // Each call queues one more request: the server computes again.
    void demanderGeneration(const QString &periode);
    void valider(const QString &uuid);
    // Paid today by the context's clock.
    void payer(const QString &uuid);
    // A draft only, with its lines.
    void supprimer(const QString &uuid);

private:
    // The stored payslip, or the refusal "bulletin_introuvable".
    BulletinLocal _existant(const QString &uuid) const;

    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
