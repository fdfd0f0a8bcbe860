#pragma once

#include "data/tables/resto_preparations.h"

#include <QHash>
#include <QLatin1String>

#include <vector>

// The states of a kitchen preparation, the cost of what it consumes, and
// the partial rows of its validation, closing and cancellation.
class RestoPreparationsEtats
{
public:
    RestoPreparationsEtats() = delete;

    static constexpr QLatin1String encours{"encours"};
    static constexpr QLatin1String validee{"validee"};
    static constexpr QLatin1String cloturee{"cloturee"};
    static constexpr QLatin1String annulee{"annulee"};

    struct Validation
    {
        // "validee" and the cost.
        PreparationsLocalesCompanion preparation;
        // For each line whose product is known, by line uuid: the quantity
        // taken from stock, alone.
        std::vector<std::pair<QString, PreparationDetailsLocauxCompanion>> lignes;
    };

    // Only a preparation "encours" is validated. cmupParProduit holds the
    // average cost (ten-thousandths of a minor unit) of each known product.
    static Validation validation(const PreparationLocale &preparation, const std::vector<PreparationDetailLocal> &lignes,
                                 const QHash<QString, qint64> &cmupParProduit);
    // Each known line's quantite_totale_milli × cmup_dix ÷ 1000, truncated;
    // the sum ÷ 10000, halves away from zero.
    static qint64 coutTotalMineur(const std::vector<std::pair<qint64, qint64>> &quantitesEtCmup);
    // Only a "validee" preparation closes: "cloturee", the portions sold
    // (0 to quantite_a_preparer) and those left.
    static PreparationsLocalesCompanion cloture(const PreparationLocale &preparation, qint64 quantiteVendue);
    // From "validee" or "cloturee" only; "annulee" is final.
    static PreparationsLocalesCompanion annulation(const PreparationLocale &preparation);
};
