#pragma once

#include "socle/theme/orvantis_theme.h"

#include <QString>

class QWidget;

// A floating message at the bottom of contexte's window for 4 seconds; it
// takes the place of the one already shown there.
void afficherSnack(QWidget *contexte, const QString &texte, Role role = Role::succes);
