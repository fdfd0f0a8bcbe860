#pragma once

#include "gestion/contexte_local.h"

#include <functional>
#include <utility>

// A use cases' context whose clock, at its next reading, first runs the write
// a test slipped in: a pull landing between the checks and the transaction.
class ContexteACrochet
{
public:
    ContexteACrochet(AppDatabase &db, ContexteLocal::Horloge horloge, ContexteLocal::GenerateurUuid nouvelUuid)
        : contexte(db,
                   [this, horloge = std::move(horloge)] {
                       if (avantHorloge)
                           std::exchange(avantHorloge, {})();
                       return horloge();
                   },
                   std::move(nouvelUuid))
    {
    }
    ContexteACrochet(const ContexteACrochet &) = delete;
    ContexteACrochet &operator=(const ContexteACrochet &) = delete;

    std::function<void()> avantHorloge;
    ContexteLocal contexte;
};
