#pragma once

#include "prix/reglages_prix.h"

#include <QString>

#include <optional>

// What a basket tells the price resolution beside its lines and store.
// Without reglages, the company's settings are read.
struct OptionsResolution
{
    std::optional<QString> categorieUuid{};
    std::optional<QString> contexteUuid{};
    std::optional<ReglagesPrix> reglages{};
};
