#pragma once

#include <QString>

#include <optional>

// A supplier as the supplier form gives it, texts as typed.
struct SaisieFournisseur
{
    QString nom{};
    std::optional<QString> commune{};
    std::optional<QString> contact{};
    std::optional<QString> email{};
};
