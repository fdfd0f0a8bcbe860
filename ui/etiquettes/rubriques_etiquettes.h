#pragma once

struct RubriquesUi;

// The entries of the side menu that open the product labels page, and that
// page for one product, which the product form opens.
RubriquesUi rubriquesEtiquettes();
