#pragma once

#include "socle/theme/orvantis_theme.h"

#include <QString>

class QLabel;

// A wrapped line of plain text in the theme's role: what a page shows from
// the server or the user is never read as rich text.
QLabel *texteSimple(const QString &nom, Role role, const QString &contenu = {});
