#pragma once

#include <QtGlobal>

// The price a rule gives one line: VAT included, minor units.
struct ResultatPrix
{
    qint64 prixMineur = 0;

    bool operator==(const ResultatPrix &) const = default;
};
