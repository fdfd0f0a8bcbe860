/*
 * Converts UTF-16 to UTF-8 in one strict pass: each unit or surrogate pair becomes a code point,
 * then one to four bytes, and the first unpaired surrogate drops the whole result.
 */
#include "runner/utf16_vers_utf8.h"

#include <cstdint>

namespace {

bool estSurrogatHaut(char16_t unite) { return unite >= 0xD800 && unite <= 0xDBFF; }
bool estSurrogatBas(char16_t unite) { return unite >= 0xDC00 && unite <= 0xDFFF; }

// The first byte's high bits tell the length and each following byte carries six bits: U+00E9
// gives C3 A9.
void ajouterUtf8(std::string &sortie, std::uint32_t point)
{
    const auto octet = [&sortie](std::uint32_t valeur) { sortie.push_back(static_cast<char>(valeur)); };
    if (point < 0x80) {
        octet(point);
    } else if (point < 0x800) {
        octet(0xC0 | (point >> 6));
        octet(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        octet(0xE0 | (point >> 12));
        octet(0x80 | ((point >> 6) & 0x3F));
        octet(0x80 | (point & 0x3F));
    } else {
        octet(0xF0 | (point >> 18));
        octet(0x80 | ((point >> 12) & 0x3F));
        octet(0x80 | ((point >> 6) & 0x3F));
        octet(0x80 | (point & 0x3F));
    }
}

} // namespace

std::string decoderUtf16(std::u16string_view texte)
{
    std::string sortie;
    sortie.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char16_t unite = texte[i];
        // Pairs are consumed whole below, so a low surrogate met here has no high one before it.
        if (estSurrogatBas(unite))
            return {};
        if (!estSurrogatHaut(unite)) {
            ajouterUtf8(sortie, unite);
            continue;
        }
        if (i + 1 == texte.size() || !estSurrogatBas(texte[i + 1]))
            return {};
        const char16_t bas = texte[++i];
        // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 gives U+1F600.
        ajouterUtf8(sortie, 0x10000 + ((std::uint32_t(unite) - 0xD800) << 10) + (std::uint32_t(bas) - 0xDC00));
    }
    return sortie;
}
