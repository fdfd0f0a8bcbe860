#pragma once

#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

class AppDatabase;

// The tables whose rows are unique on something besides their key, which no
// constraint holds: the attendance per employee and day, the accounting
// configuration per `cle`, and the one-row settings tables (the whole table
// is one natural key there). A natural key is a text; compare it only with
// others of the same table.
class ClesNaturelles
{
public:
    ClesNaturelles() = delete;

    static QString presence(const QString &employeUuid, const QString &datePresence);
    static QString comptaConfig(const QString &cle);
    static QString ligneUnique();

    // The natural key of a row of the table in its JSON form (absent or
    // null members count as empty texts); none for the other tables.
    static std::optional<QString> deLigne(const QString &table, const nlohmann::ordered_json &ligne);
    // The natural keys, with their table, of the rows of those tables whose
    // uuid is one of these.
    static std::vector<std::pair<QString, QString>> desLignes(AppDatabase &base, const QSet<QString> &uuids);
};
