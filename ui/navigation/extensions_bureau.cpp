#include "extensions_bureau.h"

std::vector<RubriqueExterne> ExtensionsBureau::rubriques;
