#pragma once

#include "core/api_v1.h"
#include "sync/operation_gestion.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class AppDatabase;

// The local cache of the online management screens, and the queue of
// their decisions that wait for the network.
class GestionAvancee
{
public:
    using Horloge = std::function<QDateTime()>;

    GestionAvancee(AppDatabase &base, Horloge horloge, std::function<QString()> nouvelUuid);

    // The state key of the cached reply of a page.
    static QString cle(const QString &chemin, const std::optional<Query> &query = std::nullopt);
    // The queued form of a POST, or none when it is always sent directly.
    static std::optional<OperationGestion> operationPour(const QString &chemin,
                                                         const std::optional<nlohmann::ordered_json> &corps);

    // Stores the sections of "/gestion/instantane" as the cached replies of
    // their pages, then applies again what the queued decisions change in
    // them, in one transaction.
    void memoriserInstantane(const nlohmann::ordered_json &instantane);
    // The reply of a page read now, kept for when the network fails.
    void memoriser(const QString &chemin, const std::optional<Query> &query, const nlohmann::ordered_json &reponse);

    // Queued decisions not sent yet: a new one must then wait behind them.
    bool decisionsEnAttente();
    // In one transaction: the outbox row, its effect on the cached replies,
    // and a fresh snapshot asked of the next synchronisation.
    void enfiler(const OperationGestion &operation);

private:
    // What the decision changes in the cached replies, as the server will.
    void _appliquer(const OperationGestion &operation);
    // Replaces the cached reply of the page.
    void _memoriser(const QString &chemin, const nlohmann::ordered_json &reponse, const std::optional<Query> &query,
                    const QDateTime &le);

    AppDatabase &_base;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
};
