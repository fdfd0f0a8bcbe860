#pragma once

struct RubriquesUi;

// The entries of the side menu and the management hub that open the product categories page.
RubriquesUi rubriquesCategories();
