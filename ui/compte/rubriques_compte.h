#pragma once

struct RubriquesUi;

// The entries of the side menu that open the server page, and the forgotten
// password page, which the sign-in page opens.
RubriquesUi rubriquesCompte();
