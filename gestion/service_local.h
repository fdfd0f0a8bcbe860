#pragma once

#include "instantane_annulation.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;

// What the domain services of the company database share: the database, a
// clock and a uuid maker, the signed-in user's rights read at each call, and
// a local change written with its outbox operation in one transaction.
class ServiceLocal
{
public:
    using Json = nlohmann::ordered_json;
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;

    ServiceLocal(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    QSet<QString> mesDroits();
    bool aUnDroit(const QStringList &codes);

    template<class T>
    static Json _snap(const T &table, const QString &uuid, const std::optional<typename T::Ligne> &ligne)
    {
        return InstantaneAnnulation::entree(table, uuid, ligne);
    }

protected:
    // The local change and its outbox row, all or nothing; the snapshot
    // entries were taken from the rows read before.
    void _operer(const QString &type, const Json &payload, std::vector<Json> instantanes,
                 const std::function<void()> &changement);

    AppDatabase &_db;
    Horloge _horloge;
    GenerateurUuid _uuid;
};
