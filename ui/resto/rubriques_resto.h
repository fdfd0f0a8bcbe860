#pragma once

struct RubriquesUi;

// The entries of the side menu that open the restaurant pages, and the room
// and open orders the till shows as its tabs.
RubriquesUi rubriquesResto();
