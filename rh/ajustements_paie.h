#pragma once

#include "data/tables/paie.h"
#include "gestion/contexte_local.h"

#include <functional>
#include <memory>
#include <vector>

class LecturesRh;
class RequeteSurveillee;

// The bonuses, benefits, deductions and advances of an employee's month,
// which the server adds to the payslip it computes.
class AjustementsPaie
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    AjustementsPaie(const ContexteLocal &contexte, const LecturesRh &lectures);

    // Whether that type adds to the pay.
    static bool estGain(const QString &typeAjustement);

    // Latest month first.
    Surveillance observer(const QString &employeUuid,
                          std::function<void(const std::vector<AjustementPaieLocal> &)> ecouteur) const;
    // A deduction is never taxable nor recurring, whatever the flags say.
    QString ajouter(const QString &employeUuid, const QString &type, const QString &libelle, qint64 montant,
                    const QString &periode, bool imposable, bool recurrent);
    void supprimer(const QString &uuid);

private:
    const ContexteLocal &_contexte;
    const LecturesRh &_lectures;
    AppDatabase &_db;
};
