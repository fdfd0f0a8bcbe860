#pragma once

#include "runner/windows/windows_cible.h"

#include <cstdint>
#include <optional>

// The user's "AppsUseLightTheme" value from the registry; none when it is
// absent or not a DWORD.
std::optional<std::uint32_t> lireAppsUseLightTheme();

// Sets the window's title bar dark or light from the user's choice for
// applications; leaves it as the system draws it when the choice cannot be read.
void ApplyTitleBarTheme(HWND fenetre);
