#pragma once

struct RubriquesUi;

// The entries of the side menu and the management hub that open the loyalty screens.
RubriquesUi rubriquesFidelite();
