#pragma once

#include "data/tables/paie.h"
#include "gestion/contexte_local.h"
#include "rh/saisie_cotisation.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// What the server computes pay with: the income-tax scale and the
// contributions.
class ReglagesPaie
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    explicit ReglagesPaie(const ContexteLocal &contexte);

    // By order then lower bound.
    Surveillance observerBareme(std::function<void(const std::vector<BaremeItsLocal> &)> ecouteur) const;
    // taux in percent; a bracket saved again keeps the label the server gave it.
    QString enregistrerTranche(qint64 min, std::optional<qint64> max, double taux, qint64 partDeductible, qint64 ordre,
                               const std::optional<QString> &uuid);
    void supprimerTranche(const QString &uuid);
    // Active or not, by order then code.
    Surveillance observerCotisations(std::function<void(const std::vector<CotisationLocale> &)> ecouteur) const;
    QString enregistrerCotisation(const SaisieCotisation &saisie, const std::optional<QString> &uuid);
    void supprimerCotisation(const QString &uuid);

private:
    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
