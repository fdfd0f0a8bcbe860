#pragma once

#include <QString>

#include <optional>

// What the owner form gives to create or edit an owner.
struct ProprietaireSaisie
{
    QString nom;
    std::optional<QString> telephone{};
    std::optional<QString> email{};
    // In hundredths of a percent, 0 to 10000.
    qint64 tauxCommissionCentiemes = 0;
    std::optional<QString> notes{};
};
