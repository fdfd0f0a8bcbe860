#pragma once

#include "gestion/gestion_exception.h"

#include <QStringList>

#include <cstddef>

// One entry of a subsystem's refusals: its value, its stable code and its
// French text; a text with %1, %2 takes the arguments in that order.
template<class Refus>
struct TexteRefus
{
    Refus refus;
    const char *code;
    const char *message;
};

// Whether every entry stands at its value's place, so that the catalogue is
// read by index.
template<class Refus, std::size_t N>
constexpr bool dansLOrdre(const TexteRefus<Refus> (&textes)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (textes[i].refus != Refus(i))
            return false;
    }
    return true;
}

// The exception of one entry, its arguments put in at once: an argument's
// own "%2" stays as typed. At most two arguments.
GestionException refusDuCatalogue(const char *code, const char *message, const QStringList &arguments = {});
