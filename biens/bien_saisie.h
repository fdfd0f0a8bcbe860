#pragma once

#include <QString>

#include <optional>

// What the property form gives to create or edit a property. Amounts in minor
// units of the base currency, the surface in hundredths of a square metre.
struct BienSaisie
{
    QString nom;
    QString typeBien;
    std::optional<QString> adresse{};
    std::optional<QString> ville{};
    std::optional<qint64> surfaceCentiemes{};
    std::optional<qint64> nombrePieces{};
    std::optional<QString> description{};
    std::optional<qint64> prixVenteMineur{};
    std::optional<qint64> loyerMensuelMineur{};
    // Stored as given: the owners table is not consulted.
    std::optional<QString> proprietaireUuid{};
};
