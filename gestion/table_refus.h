#pragma once

#include "gestion/gestion_exception.h"

#include <QStringList>

#include <cstddef>
#include <iterator>

// A service's refusals as one table: each with its stable code and its French
// text, written in the enum's order so that a refusal finds its row by index;
// the build refuses a table out of order or with a row missing.
template <typename Refus>
struct TexteRefus
{
    Refus refus;
    const char *code;
    const char *message;
};

template <typename Refus, std::size_t N>
constexpr bool tableRefusComplete(const TexteRefus<Refus> (&textes)[N], Refus dernier)
{
    if (N != std::size_t(dernier) + 1)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (textes[i].refus != Refus(i))
            return false;
    }
    return true;
}

// The refusal of one row of such a table: its code, and its text with %1, %2…
// filled in one pass, so that an argument's own "%2" stays as typed.
GestionException exceptionRefus(const char *code, const char *message, const QStringList &arguments);

template <typename Refus, std::size_t N>
GestionException exceptionRefus(const TexteRefus<Refus> (&textes)[N], Refus refus, const QStringList &arguments)
{
    const TexteRefus<Refus> &texte = textes[std::size_t(refus)];
    return exceptionRefus(texte.code, texte.message, arguments);
}
