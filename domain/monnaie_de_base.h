#pragma once

#include "domain/devise_active.h"
#include "domain/monnaie.h"

#include <vector>

class BaseDeDonnees;
class DevisesLocalesTable;
class SocietesLocalesTable;

// The company's base currency, read at every call: the currency row its
// company row names, whatever its actif; Monnaie::parDefaut() when the company
// row, its base code or that code's row is missing. Database errors, and
// "decimales_invalides" for a row whose decimals no Monnaie holds, reach the
// caller.
Monnaie monnaieDeBase(BaseDeDonnees &base, const SocietesLocalesTable &societes, const DevisesLocalesTable &devises);

// The active currencies, the base one included when active, sorted by code
// compared code unit by code unit.
std::vector<DeviseActive> devisesActives(BaseDeDonnees &base, const DevisesLocalesTable &devises);
