#pragma once

#include "runner/windows/windows_cible.h"

// Places the window at its origin and size in physical pixels, scaled by the
// DPI of the monitor nearest to its origin.
void placerFenetre(HWND fenetre);
