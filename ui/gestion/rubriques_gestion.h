#pragma once

struct RubriquesUi;

// The entries of the home page that open the management hub.
RubriquesUi rubriquesGestion();
