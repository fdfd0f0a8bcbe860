#pragma once

#include "ui/rubriques/rubriques_ui.h"

#include <vector>

// The areas in hub order.
const std::vector<TuileGestion> &tuilesGestion();
