#pragma once

struct RubriquesUi;

// The entries of the side menu that open the online budgets, projects' decisions and results screens.
RubriquesUi rubriquesAvanceBudgets();
