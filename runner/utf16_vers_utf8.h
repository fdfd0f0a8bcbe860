#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest text taken from one argument, in UTF-16 code units: a Windows
// command line holds no more.
inline constexpr std::size_t longueurMaximaleUtf16 = 32767;

// UTF-8 of a UTF-16 text; invalid UTF-16 (an unpaired surrogate) gives an
// empty string rather than a replaced character.
std::string decoderUtf16(std::u16string_view texte);

// UTF-8 of a null-terminated UTF-16 text, read up to its terminator but no
// further than longueurMaximaleUtf16 units; empty for a null pointer. Unite is
// char16_t, or wchar_t on Windows.
template<class Unite>
std::string Utf16ToUtf8(const Unite *texte)
{
    static_assert(sizeof(Unite) == sizeof(char16_t), "UTF-16 code units");
    if (texte == nullptr)
        return {};
    std::u16string unites;
    while (unites.size() < longueurMaximaleUtf16 && texte[unites.size()] != 0)
        unites.push_back(static_cast<char16_t>(texte[unites.size()]));
    return decoderUtf16(unites);
}

// The UTF-8 arguments of a split command line, without the program name in
// front; an argument that is not valid UTF-16 keeps its place as an empty
// string. A null list (the split failed) gives no argument.
template<class Unite>
std::vector<std::string> argumentsUtf8(const Unite *const *arguments, int nombre)
{
    std::vector<std::string> resultat;
    if (arguments == nullptr)
        return resultat;
    for (int i = 1; i < nombre; ++i)
        resultat.push_back(Utf16ToUtf8(arguments[i]));
    return resultat;
}
