#pragma once

#include "gestion/gestion_exception.h"

#include <cstddef>
#include <string_view>

// One line of a subsystem's refusals table: the refusal, its stable code and
// its French text.
template<class Refus>
struct TexteRefus
{
    Refus refus;
    const char *code;
    const char *message;
};

// Whether the table lists every refusal of the enum once, in the enum's
// order, each under a code of its own, so that a caller reacting to a code
// never meets another text under it. For a static_assert next to the table.
template<class Refus, std::size_t N>
constexpr bool tableRefusBienFormee(const TexteRefus<Refus> (&textes)[N], Refus dernier)
{
    if (N != std::size_t(dernier) + 1)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (textes[i].refus != Refus(i))
            return false;
        for (std::size_t j = i + 1; j < N; ++j) {
            if (std::string_view(textes[i].code) == std::string_view(textes[j].code))
                return false;
        }
    }
    return true;
}

template<class Refus, std::size_t N>
GestionException refusDeLaTable(const TexteRefus<Refus> (&textes)[N], Refus refus)
{
    const TexteRefus<Refus> &texte = textes[std::size_t(refus)];
    return GestionException(QString::fromUtf8(texte.code), QString::fromUtf8(texte.message));
}
