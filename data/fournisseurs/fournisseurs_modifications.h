#pragma once

#include "data/tables/fournisseurs.h"

#include <QLatin1String>

// The two changes the supplier screens make to a stored supplier.
class FournisseursModifications
{
public:
    FournisseursModifications() = delete;

    static constexpr QLatin1String actif{"ac"};
    static constexpr QLatin1String desactive{"desc"};

    // Only these four fields can be modified; the code and status stay.
    static FournisseursLocauxCompanion modification(const QString &nom, const std::optional<QString> &commune,
                                                    const std::optional<QString> &contact,
                                                    const std::optional<QString> &email);
    // The status alone: "ac" or "desc".
    static FournisseursLocauxCompanion activation(bool estActif);
};
