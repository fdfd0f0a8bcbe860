#pragma once

struct RubriquesUi;

// The VAT rates, payment means and currencies pages, which the settings open.
RubriquesUi rubriquesReferentiels();
