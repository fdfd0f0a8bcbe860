#pragma once

#include "api_v1.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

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
    static QString _cle(const QString &chemin, const std::optional<Query> &query = std::nullopt);
    // Replaces the cached reply of the page.
    void _memoriser(const QString &chemin, const nlohmann::ordered_json &reponse, const std::optional<Query> &query,
                    const QDateTime &le);

    AppDatabase &_base;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
};
