#pragma once

#include <QtGlobal>

// What an owner is owed, in minor units: the rents collected on his
// properties, the agency's commission on them, the payouts already made, and
// what remains (negative when more was paid out than is owed).
struct SoldeProprietaire
{
    qint64 commission = 0;
    qint64 loyers = 0;
    qint64 reverse = 0;
    qint64 solde = 0;

    bool operator==(const SoldeProprietaire &) const = default;
};
