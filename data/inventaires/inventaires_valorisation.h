#pragma once

#include "data/tables/inventaires.h"

#include <QLatin1String>

#include <vector>

// The valuation of a count: each line's gaps and value from its frozen
// theoretical quantity and average cost, the inventory's totals from its
// counted lines, and the partial rows that record a count and a validation.
class InventairesValorisation
{
public:
    InventairesValorisation() = delete;

    static constexpr QLatin1String encours{"encours"};
    static constexpr QLatin1String valide{"valide"};

    struct Ecarts
    {
        // Zero or positive.
        qint64 ecartPositifMineur = 0;
        // Zero or negative.
        qint64 ecartNegatifMineur = 0;
        qint64 montantMineur = 0;

        bool operator==(const Ecarts &) const = default;
    };

    struct Totaux
    {
        qint64 valeurStockMineur = 0;
        qint64 valeurEcartPositifMineur = 0;
        qint64 valeurEcartNegatifMineur = 0;
        int lignesComptees = 0;

        bool operator==(const Totaux &) const = default;
    };

    // The gap (counted − theoretical) × cost ÷ 10^7 rounds halves away from
    // zero; the value counted × cost ÷ 10^7 rounds halves up.
    static Ecarts valoriser(qint64 quantiteStockMilli, qint64 quantiteInventaireMilli, qint64 cmupDix);

    // The partial row that records a count of the line: the counted quantity,
    // its three amounts and the line's comment as it stands. A negative count
    // is refused ("donnees_invalides").
    static InventaireDetailsLocauxCompanion comptage(const InventaireDetailLocal &ligne, qint64 quantiteInventaireMilli);

    // Sums over the counted lines only.
    static Totaux totaliser(const std::vector<InventaireDetailLocal> &lignes);

    // The partial row that validates the inventory: "valide" and the three
    // totals. Refused ("donnees_invalides") without any counted line.
    static InventairesLocauxCompanion validation(const Totaux &totaux);
};
