#pragma once

#include "ui/commun/rubriques_ui.h"

#include <vector>

// The areas in hub order.
const std::vector<TuileGestion> &tuilesGestion();
