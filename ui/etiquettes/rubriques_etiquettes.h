#pragma once

struct RubriquesUi;

// The entries of the side menu that open the product labels page.
RubriquesUi rubriquesEtiquettes();
