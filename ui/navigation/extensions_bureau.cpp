/*
 * Gives the shared list its storage, empty until someone fills it.
 */
#include "ui/navigation/extensions_bureau.h"

std::vector<RubriqueExterne> ExtensionsBureau::rubriques;
