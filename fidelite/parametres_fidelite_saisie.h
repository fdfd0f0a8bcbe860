#pragma once

#include <QString>

#include <optional>

// The programme's settings as the programme tab gives them; only the number
// of the chosen earning mode is needed, the other one is kept from before.
struct ParametresFideliteSaisie
{
    bool actif = false;
    // "fixe" or "proportionnel".
    QString modeGain{};
    std::optional<qint64> pointsFixeParVente{};
    // Minor units of the base currency that earn one point.
    std::optional<qint64> montantParPointMineur{};
};
