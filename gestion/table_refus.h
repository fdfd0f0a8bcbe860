#pragma once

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
