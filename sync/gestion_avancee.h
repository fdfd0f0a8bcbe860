#pragma once

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <functional>

class AppDatabase;

// The local cache of the online management screens.
class GestionAvancee
{
public:
    using Horloge = std::function<QDateTime()>;

    GestionAvancee(AppDatabase &base, Horloge horloge, std::function<QString()> nouvelUuid);

    // Stores the sections of "/gestion/instantane" as the cached replies of
    // their pages, in one transaction.
    void memoriserInstantane(const nlohmann::ordered_json &instantane);

private:
    AppDatabase &_base;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
};
