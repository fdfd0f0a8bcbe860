#pragma once

#include "data/tables/resto_preparations.h"

#include <QString>

#include <vector>

// One component of a batch as the preparation form gives it: the product
// and its quantity per portion in thousandths.
struct ComposantPreparation
{
    QString produitUuid{};
    qint64 quantiteUnitaireMilli = 0;

    bool operator==(const ComposantPreparation &) const = default;
};

// A batch with its component lines, in the table's order.
struct DetailPreparation
{
    PreparationLocale preparation;
    std::vector<PreparationDetailLocal> details;
};
