#pragma once

#include "gestion/gestion_exception.h"

#include <QStringList>

#include <cstddef>
#include <string_view>

// One line of a subsystem's refusals table: the refusal, its stable code and
// its French text, which may take arguments as %1, %2…
template<class Refus>
struct TexteRefus
{
    Refus refus;
    const char *code;
    const char *message;
};

// Whether the table lists every refusal of the enum once, in the enum's
// order, so that a refusal finds its line by index. For a static_assert next
// to the table.
template<class Refus, std::size_t N>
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

// Whether each line has a code of its own, for a table whose callers react
// to a code and must never meet another text under it.
template<class Refus, std::size_t N>
constexpr bool codesDistincts(const TexteRefus<Refus> (&textes)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (std::string_view(textes[i].code) == std::string_view(textes[j].code))
                return false;
        }
    }
    return true;
}

// The refusal of one line: its code, and its text with %1, %2… filled in one
// pass, so that an argument's own "%2" stays as typed.
GestionException refusDeLigne(const char *code, const char *message, const QStringList &arguments);

template<class Refus, std::size_t N>
GestionException refusDeLaTable(const TexteRefus<Refus> (&textes)[N], Refus refus,
                                const QStringList &arguments = {})
{
    const TexteRefus<Refus> &texte = textes[std::size_t(refus)];
    return refusDeLigne(texte.code, texte.message, arguments);
}
