#pragma once

struct RubriquesUi;

// The entries of the side menu and the home page that open the till's pages,
// and its payment, which the restaurant opens for an order.
RubriquesUi rubriquesCaisse();
