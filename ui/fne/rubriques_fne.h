#pragma once

struct RubriquesUi;

// The entries of the side menu that open the e-invoice settings page.
RubriquesUi rubriquesFne();
