#pragma once

#include <QString>

#include <optional>

// A document line as entered on the form.
struct LigneSaisie
{
    // None for a free line.
    std::optional<QString> produitUuid{};
    QString libelle{};
    qint64 quantiteMilli = 0;
    // Price including VAT, minor units.
    qint64 prixUnitaireMineur = 0;
    // The VAT rate included in the price, hundredths of a percent.
    qint64 tvaCentiemes = 0;
};
