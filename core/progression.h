#pragma once

#include <QString>

// A progress report of the first load: "referentiels", "catalogue" or
// "termine", and the number of change entries applied so far.
struct Progression
{
    QString etape;
    qint64 nombre = 0;

    bool operator==(const Progression &) const = default;
};
