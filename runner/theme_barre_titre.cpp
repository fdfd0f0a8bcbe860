/*
 * Turns the registry value into one of three answers: dark, light or leave alone.
 */
#include "runner/theme_barre_titre.h"

std::optional<bool> barreTitreSombre(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}
