#pragma once

struct RubriquesUi;

// The entries of the side menu, the home page and the management hub that open the treasury pages,
// and the deposit and general ledger pages that other areas open.
RubriquesUi rubriquesTresorerie();
