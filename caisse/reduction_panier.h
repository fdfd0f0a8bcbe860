#pragma once

#include <QString>

#include <optional>
#include <ostream>

// A promotion's reduction on the whole basket, in minor units.
struct ReductionPanier
{
    QString promotionUuid;
    qint64 montantMineur = 0;
    // The promotion's title; none when the promotion is not found.
    std::optional<QString> libelle{};

    bool operator==(const ReductionPanier &) const = default;
};

inline void PrintTo(const ReductionPanier &reduction, std::ostream *flux)
{
    *flux << "ReductionPanier(" << reduction.promotionUuid.toStdString() << ", " << reduction.montantMineur << ", "
          << reduction.libelle.value_or(QStringLiteral("-")).toStdString() << ')';
}
