/*
 * Builds the style sheet as one text, with its colours taken from the theme.
 */
#include "ui/commun/segments.h"

#include "socle/theme/orvantis_theme.h"

QString feuilleSegments()
{
    // Rules of equal weight are settled by order: checked comes after hover, so a chosen button
    // keeps its deeper tint under the pointer.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 0; "
                          "padding: 9px 8px; font-size: 14px; font-weight: 500; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:checked { background: %5; color: %3; font-weight: 600; }"
                          "QPushButton:disabled { color: %6; border-color: %6; }")
        .arg(texteCss(couleurs::surface), texteCss(couleurs::texteChip), texteCss(couleurs::marine),
             texteCss(couleurs::voile::teinte), texteCss(couleurs::voile::coche), texteCss(couleurs::gris));
}
