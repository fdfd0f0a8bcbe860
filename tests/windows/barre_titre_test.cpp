/*
 * Checks how the runner reads the theme value from the user's registry and how it colours a title
 * bar from it. The fixture opens the key and remembers the value found there; each test then
 * writes, replaces or deletes that value before calling the runner, and the fixture puts things
 * back afterwards. The title bar test asks the window manager for the attribute once the runner
 * has applied the theme, so it runs only where dwmapi can answer.
 */
#include "runner/windows/barre_titre.h"

#include <dwmapi.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr const wchar_t *clePersonnalisation = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t *nomValeur = L"AppsUseLightTheme";
constexpr DWORD modeSombreImmersif = 20;

// The user's value as the test found it, put back at the end: on a real
// Windows the test must not change the user's theme.
class ValeurDuTheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, clePersonnalisation, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                  nullptr, &_cle, nullptr),
                  ERROR_SUCCESS);
        DWORD valeur = 0;
        DWORD taille = sizeof(valeur);
        // A missing value leaves _avant empty, which TearDown takes as the order to delete
        // whatever the test wrote.
        if (RegGetValueW(_cle, nullptr, nomValeur, RRF_RT_REG_DWORD, nullptr, &valeur, &taille) == ERROR_SUCCESS)
            _avant = valeur;
    }

    void TearDown() override
    {
        if (_avant)
            ecrire(*_avant);
        else
            effacer();
        RegCloseKey(_cle);
    }

    void ecrire(DWORD valeur)
    {
        // ASSERT_EQ returns from this helper only: after a failed write the calling test carries
        // on, already marked as failed.
        ASSERT_EQ(RegSetValueExW(_cle, nomValeur, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&valeur),
                                 sizeof(valeur)),
                  ERROR_SUCCESS);
    }

    void ecrireTexte(const wchar_t *texte)
    {
        ASSERT_EQ(RegSetValueExW(_cle, nomValeur, 0, REG_SZ, reinterpret_cast<const BYTE *>(texte),
                                 static_cast<DWORD>((wcslen(texte) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    // The result is ignored because the value may already be absent, as after a test that ends by
    // erasing it.
    void effacer() { RegDeleteValueW(_cle, nomValeur); }

private:
    HKEY _cle = nullptr;
    std::optional<DWORD> _avant;
};

TEST_F(ValeurDuTheme, LaValeurDuRegistreEstLue)
{
    struct Cas
    {
        std::optional<DWORD> ecrite;
        std::optional<std::uint32_t> lue;
    };
    // The 2 shows that the number comes back as stored, not reduced to 0 or 1. The last case
    // erases the 2 before it, so an absent value must read as nullopt and not as 0.
    for (const Cas &cas : {Cas{0, 0}, Cas{1, 1}, Cas{2, 2}, Cas{std::nullopt, std::nullopt}}) {
        if (cas.ecrite)
            ecrire(*cas.ecrite);
        else
            effacer();
        EXPECT_EQ(lireAppsUseLightTheme(), cas.lue) << (cas.ecrite ? *cas.ecrite : -1);
    }
}

TEST_F(ValeurDuTheme, UneValeurQuiNEstPasUnDwordNEstPasLue)
{
    // With its terminator this text takes (1 + 1) * 2 = 4 bytes, as many as a DWORD, so only the
    // registry type tells the two apart.
    ecrireTexte(L"0");
    EXPECT_EQ(lireAppsUseLightTheme(), std::nullopt);
}

// The dark mode the title bar was given, as the window manager reads it back.
BOOL modeSombreDe(HWND fenetre)
{
    // Neither TRUE nor FALSE, so a read that leaves it untouched cannot match what a test expects.
    BOOL valeur = -1;
    const HRESULT lecture = DwmGetWindowAttribute(fenetre, modeSombreImmersif, &valeur, sizeof(valeur));
    EXPECT_EQ(lecture, S_OK);
    return valeur;
}

TEST_F(ValeurDuTheme, LaBarreDeTitreSuitLeTheme)
{
    HWND fenetre = CreateWindowExW(0, L"STATIC", L"theme", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(fenetre, nullptr);
    BOOL essai = 0;
    const HRESULT lecture = DwmGetWindowAttribute(fenetre, modeSombreImmersif, &essai, sizeof(essai));
    if (lecture != S_OK) {
        // GTEST_SKIP returns at once, so the window has to be destroyed before it.
        DestroyWindow(fenetre);
        GTEST_SKIP() << "DwmGetWindowAttribute(DWMWA_USE_IMMERSIVE_DARK_MODE) answers 0x" << std::hex << lecture
                     << " here (Wine's dwmapi lacks it): the title bar's colour cannot be read back";
    }
    ecrire(1);
    ApplyTitleBarTheme(fenetre);
    EXPECT_EQ(modeSombreDe(fenetre), FALSE);
    ecrire(0);
    ApplyTitleBarTheme(fenetre);
    EXPECT_EQ(modeSombreDe(fenetre), TRUE);
    // Erasing comes after the dark step because a bar left alone then still reads TRUE, while one
    // reset to light would read FALSE.
    effacer();
    ApplyTitleBarTheme(fenetre);
    EXPECT_EQ(modeSombreDe(fenetre), TRUE) << "with no value the title bar is left as it was";
    DestroyWindow(fenetre);
}

} // namespace
