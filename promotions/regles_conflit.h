#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// What the conflict test reads of a promotion, entered or stored: two active
// promotions of the same kind may not hold together on the same articles or
// thresholds over overlapping dates.
struct ReglesConflit
{
    QString type;
    bool permanente = false;
    std::optional<QString> debut;
    std::optional<QString> fin;
    std::optional<qint64> quantiteCible;
    std::optional<qint64> quantiteRequise;
    std::optional<qint64> seuilMontant;
    std::optional<qint64> seuilQuantite;
    std::optional<QString> offert;
    // (product uuid, required quantity), in order.
    std::vector<std::pair<QString, qint64>> produits;
};
