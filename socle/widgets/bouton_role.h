#pragma once

#include "socle/theme/orvantis_theme.h"

class QPushButton;

// A text button of the theme's role, the pointing hand over it; Enter in a
// field of its page does not press it.
QPushButton *boutonRole(const QString &nom, const QString &texte, Role role);
