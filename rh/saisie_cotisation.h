#pragma once

#include <QString>

#include <optional>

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
