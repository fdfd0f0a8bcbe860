#pragma once

struct RubriquesUi;

// The entries of the side menu and the home page that open the accounting pages.
RubriquesUi rubriquesCompta();
