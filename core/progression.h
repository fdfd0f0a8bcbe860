#pragma once

#include <QString>

// A progress report of the first load: "referentiels", "catalogue" or
// "termine", and the number of records received so far.
struct Progression
{
    QString etape;
    qint64 recus = 0;

    bool operator==(const Progression &) const = default;
};
