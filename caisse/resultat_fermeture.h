#pragma once

#include <QtGlobal>

// What closing a till session found, in minor units.
struct ResultatFermeture
{
    qint64 attendu = 0;
    qint64 declare = 0;
    // Negative when cash is missing.
    qint64 ecart = 0;
    qint64 nbVentes = 0;
    qint64 ca = 0;

    bool operator==(const ResultatFermeture &) const = default;
};
