#pragma once

#include "runner/windows/windows_cible.h"

// Sets the window's title bar dark or light from the user's choice for
// applications; leaves it as the system draws it when the choice cannot be read.
void ApplyTitleBarTheme(HWND fenetre);
