#pragma once

#include <QtGlobal>

// The declared cash of a closed session as it stands after its last
// approved correction, minor units.
struct EffectifCloture
{
    // An approved correction applies.
    bool corrige = false;
    qint64 declare = 0;
    // Declared less expected: negative when cash is missing.
    qint64 ecart = 0;

    bool operator==(const EffectifCloture &) const = default;
};
