#include "gestion_avancee.h"

GestionAvancee::GestionAvancee(AppDatabase &base, Horloge horloge, std::function<QString()> nouvelUuid)
    : _base(base)
    , _horloge(std::move(horloge))
    , _nouvelUuid(std::move(nouvelUuid))
{
}

void GestionAvancee::memoriserInstantane(const nlohmann::ordered_json &) {}
