#pragma once

struct RubriquesUi;

// The entries of the side menu, the home page and the management hub that open the product pages,
// and the product form that other areas open.
RubriquesUi rubriquesProduits();
