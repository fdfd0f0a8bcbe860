#pragma once

struct RubriquesUi;

// The entries of the side menu and the management hub that open the groups of rights.
RubriquesUi rubriquesGroupes();
