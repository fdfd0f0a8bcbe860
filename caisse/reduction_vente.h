#pragma once

#include <QString>

// One reduction of a recorded sale as its receipt prints it: a promotion's,
// or the global discount last.
struct ReductionVente
{
    qint64 montantMineur = 0;
    QString titre;

    bool operator==(const ReductionVente &) const = default;
};
