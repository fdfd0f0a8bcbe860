/*
 * Compares the runner's UTF-16 to UTF-8 conversion with the one Windows provides, over valid text
 * and over lone or reversed surrogates. The expected bytes are computed by the system at run time;
 * the table states only whether a text is valid, and that is checked against the system's answer
 * too. A separate test covers the length limit and a null pointer.
 */
#include "runner/utf16_vers_utf8.h"
#include "runner/windows/windows_cible.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The system's own conversion, which refuses invalid UTF-16 rather than
// replacing it: the runner's conversion must give the same bytes.
std::string utf8DuSysteme(const std::wstring &texte)
{
    // WideCharToMultiByte treats a length of zero as an error.
    if (texte.empty())
        return {};
    const int longueur = static_cast<int>(texte.size());
    // The first call only measures. As the length is given explicitly, no terminator is counted
    // and the string gets exactly the converted bytes.
    const int taille =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, texte.data(), longueur, nullptr, 0, nullptr, nullptr);
    if (taille == 0)
        return {};
    std::string sortie(static_cast<std::size_t>(taille), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, texte.data(), longueur, sortie.data(), taille, nullptr,
                        nullptr);
    return sortie;
}

struct CasTexte
{
    const char *nom;
    std::wstring texte;
    bool valide;
};

std::wstring unites(std::initializer_list<unsigned> liste)
{
    std::wstring texte;
    for (const unsigned unite : liste)
        texte.push_back(static_cast<wchar_t>(unite));
    return texte;
}

const CasTexte casTextes[] = {
    {"ASCII", L"Orvantis --langue=fr", true},
    {"deux octets", L"Caf\u00e9 cr\u00e8me \u00e0 emporter", true},
    {"trois octets", L"\u20ac \u5e97 \uffee", true},
    {"bornes des longueurs", unites({0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}), true},
    {"paires de substitution", unites({0xD83D, 0xDE00, 0xD800, 0xDC00, 0xDBFF, 0xDFFF}), true},
    {"haute seule au milieu", unites({0x61, 0xD800, 0x62}), false},
    {"haute seule a la fin", unites({0x61, 0xDBFF}), false},
    {"basse seule", unites({0xDC00, 0x61}), false},
    {"paire inversee", unites({0xDC00, 0xD800}), false},
};

TEST(ConversionUtf16, DonneLesOctetsDuSysteme)
{
    for (const CasTexte &cas : casTextes) {
        const std::string systeme = utf8DuSysteme(cas.texte);
        // An empty result stands for a refusal, which works as long as no text in the table is
        // empty.
        EXPECT_EQ(!systeme.empty(), cas.valide) << cas.nom;
        EXPECT_EQ(Utf16ToUtf8(cas.texte.c_str()), systeme) << cas.nom;
    }
}

TEST(ConversionUtf16, LitAuPlus32767Unites)
{
    const std::wstring long_(40000, L'a');
    // Each 'a' is one byte in UTF-8, so 32767 units read give 32767 bytes and the other 7233 are
    // left out.
    EXPECT_EQ(Utf16ToUtf8(long_.c_str()), std::string(32767, 'a'));
    EXPECT_EQ(Utf16ToUtf8(static_cast<const wchar_t *>(nullptr)), "");
}

} // namespace
