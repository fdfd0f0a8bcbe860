/*
 * Reads the user's light or dark choice from the registry and hands the window manager the answer
 * of barreTitreSombre, unless that answer is to set nothing.
 */
#include "runner/windows/barre_titre.h"

#include "runner/theme_barre_titre.h"

#include <dwmapi.h>

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, which older headers do not name.
constexpr DWORD modeSombreImmersif = 20;

} // namespace

std::optional<std::uint32_t> lireAppsUseLightTheme()
{
    DWORD valeur = 0;
    DWORD taille = sizeof(valeur);
    // The flag accepts only a DWORD, so a value of another type fails just as an absent one does.
    const LSTATUS lecture =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &valeur, &taille);
    if (lecture != ERROR_SUCCESS)
        return std::nullopt;
    return valeur;
}

void ApplyTitleBarTheme(HWND fenetre)
{
    const std::optional<bool> sombre = barreTitreSombre(lireAppsUseLightTheme());
    if (!sombre)
        return;
    const BOOL valeur = *sombre ? TRUE : FALSE;
    DwmSetWindowAttribute(fenetre, modeSombreImmersif, &valeur, sizeof(valeur));
}
