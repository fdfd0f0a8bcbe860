#pragma once

#include "ui/rubriques/rubriques_ui.h"

#include <QSet>

#include <vector>

// Every quick action, in display order.
const std::vector<ActionRapide> &actionsRapides();
// Those the user may open whose page exists.
std::vector<ActionRapide> actionsVisibles(const QSet<QString> &droits);
