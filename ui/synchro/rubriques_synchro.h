#pragma once

struct RubriquesUi;

// The entries of the home page that open the synchronisation page.
RubriquesUi rubriquesSynchro();
