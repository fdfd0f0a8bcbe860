#pragma once

#include <QString>

#include <optional>

// A reward tier as the tier form gives it.
struct PalierSaisie
{
    // As typed; stored and sent trimmed.
    QString libelle{};
    qint64 seuilPoints = 0;
    // One of the codes of typesRecompense().
    QString typeRecompense{};
    // Hundredths of a percent for "reduction_pourcentage", minor units of
    // the base currency otherwise; none when left empty.
    std::optional<qint64> valeur{};
    std::optional<QString> produitOffertUuid{};
};
