#pragma once

#include "socle/widgets/page_chargee.h"

#include <functional>

// A property or project page following one record, and what hangs from it,
// as the service's observers report them.
class PageFiche : public PageChargee
{
protected:
    using PageChargee::PageChargee;

    // What an observer is given: the value kept in cible, the body built
    // again with it once the page has read the rest.
    template<class T>
    std::function<void(const T &)> tenir(T &cible)
    {
        return [this, &cible](const T &valeur) {
            cible = valeur;
            if (estChargee())
                reconstruire();
        };
    }
};
