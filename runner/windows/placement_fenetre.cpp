/*
 * Finds the monitor nearest to the logical origin, scales the window's rectangle by its DPI and
 * applies it.
 */
#include "runner/windows/placement_fenetre.h"

#include "runner/geometrie_fenetre.h"

#include <shellscalingapi.h>

void placerFenetre(HWND fenetre)
{
    const POINT origine{geometrieLogique.x, geometrieLogique.y};
    const HMONITOR ecran = MonitorFromPoint(origine, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = USER_DEFAULT_SCREEN_DPI;
    UINT dpiY = USER_DEFAULT_SCREEN_DPI;
    // On failure 96 DPI is used, which leaves the logical values unscaled.
    if (GetDpiForMonitor(ecran, MDT_EFFECTIVE_DPI, &dpiX, &dpiY) != S_OK)
        dpiX = USER_DEFAULT_SCREEN_DPI;
    const RectangleFenetre physique = geometrieFenetre(dpiX);
    // SWP_NOZORDER makes the null second argument ignored, and SWP_NOACTIVATE keeps the window
    // from taking the focus.
    SetWindowPos(fenetre, nullptr, physique.x, physique.y, physique.largeur, physique.hauteur,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
