/*
 * Checks the conversion of UTF-16 text and command lines to UTF-8. Utf16ToUtf8 gives an empty
 * string for null or malformed input, never a partial result, and stops at longueurMaximaleUtf16
 * units. argumentsUtf8 drops the program name and keeps one entry per remaining argument, so
 * positions hold even when one is invalid.
 */
#include "runner/utf16_vers_utf8.h"

#include <gmock/gmock.h>

using testing::IsEmpty;

TEST(Utf16ToUtf8, encodeChaquePointDeCodeOuRendVidePourUnTexteInvalide)
{
    struct Cas
    {
        const char *nom;
        const char16_t *texte;
        std::string attendu;
    };
    // For the emoji, D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in
    // UTF-8. Some literals are split because a hex escape takes every hex digit that follows:
    // "\x80b" would read as one number.
    const Cas cas[] = {
        {"pointeur nul", nullptr, ""},
        {"texte vide", u"", ""},
        {"ASCII", u"--serveur=a b", "--serveur=a b"},
        {"deux et trois octets : e accent aigu, euro", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {"bornes de un, deux et trois octets", u"\u007F\u0080\u07FF\u0800\uFFFF",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {"paire de surrogats : emoji", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
        {"dernier point de code", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"surrogat haut seul en fin de texte", u"a\xD83D", ""},
        {"surrogat haut suivi d'un autre caractere", u"\xD83D" u"a", ""},
        {"deux surrogats hauts", u"\xD83D\xD83D\xDE00", ""},
        {"surrogat bas seul", u"a\xDE00", ""},
        {"paire inversee", u"\xDE00\xD83D", ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Utf16ToUtf8(c.texte), c.attendu);
    }
}

TEST(Utf16ToUtf8, neLitPasAuDelaDeLaLongueurMaximale)
{
    // Ten units beyond the limit: the result must be cut at exactly longueurMaximaleUtf16, not
    // rejected.
    const std::u16string long_(longueurMaximaleUtf16 + 10, u'x');
    EXPECT_EQ(Utf16ToUtf8(long_.c_str()), std::string(longueurMaximaleUtf16, 'x'));
}

TEST(ArgumentsUtf8, laissentLeProgrammeDeCoteEtGardentLaPlaceDUnArgumentInvalide)
{
    struct Cas
    {
        const char *nom;
        std::vector<const char16_t *> ligne;
        std::vector<std::string> attendu;
    };
    const Cas cas[] = {
        {"programme seul", {u"C:\\Orvantis\\orvantis_desktop_cloud.exe"}, {}},
        {"un argument simple et un argument avec une espace (guillemets deja retires par le decoupage)",
         {u"orvantis_desktop_cloud.exe", u"--verbeux", u"C:\\Mes documents\\caisse"},
         {"--verbeux", "C:\\Mes documents\\caisse"}},
        {"accents", {u"orvantis_desktop_cloud.exe", u"soci\u00E9t\u00E9"}, {"soci\xC3\xA9t\xC3\xA9"}},
        {"un argument invalide reste a sa place, vide", {u"orvantis_desktop_cloud.exe", u"a", u"\xD800", u"b"},
         {"a", "", "b"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The vector's data and size play the parts of argv and argc, program name included.
        EXPECT_EQ(argumentsUtf8(c.ligne.data(), static_cast<int>(c.ligne.size())), c.attendu);
    }
}

TEST(ArgumentsUtf8, aucunQuandLaLigneDeCommandeNAPasPuEtreDecoupee)
{
    EXPECT_THAT(argumentsUtf8(static_cast<const char16_t *const *>(nullptr), 0), IsEmpty());
}
