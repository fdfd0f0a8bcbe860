#pragma once

struct RubriquesUi;

// The entries of the side menu, the home page and the management hub that open the stock pages.
RubriquesUi rubriquesStocks();
