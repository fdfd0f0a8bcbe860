#pragma once

// A window's rectangle: origin and size.
struct RectangleFenetre
{
    int x;
    int y;
    int largeur;
    int hauteur;

    bool operator==(const RectangleFenetre &) const = default;
};

// The main window's place in logical pixels (96 DPI).
inline constexpr RectangleFenetre geometrieLogique{10, 10, 1280, 720};

// The main window's place in physical pixels on a monitor of the given DPI:
// each logical value times DPI / 96, truncated toward zero.
RectangleFenetre geometrieFenetre(unsigned int dpi);
