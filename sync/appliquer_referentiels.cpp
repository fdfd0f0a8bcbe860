#include "appliquer_referentiels.h"

void appliquerReferentiels(AppDatabase &, const nlohmann::ordered_json &) {}
