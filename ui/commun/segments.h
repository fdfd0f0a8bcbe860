#pragma once

#include <QString>

// The style sheet of a row of segmented buttons (one choice among a few,
// side by side): outlined in marine, the hovered one tinted, the chosen one
// tinted deeper and bold, a disabled one grey.
QString feuilleSegments();
