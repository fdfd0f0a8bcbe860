#pragma once

struct RubriquesUi;

// The import from the server's common list, which the families page opens.
RubriquesUi rubriquesCatalogueCommun();
