#pragma once

#include "gestion/type_operation.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;

// What the use cases of the company database share, held once: the
// database, a clock and a uuid maker, the signed-in user with his rights read
// at each call, and the one way a local change is written with its outbox
// operation.
class ContexteLocal
{
public:
    using Json = nlohmann::ordered_json;
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;
    // The undo entries of a change, read when called.
    using Instantanes = std::function<std::vector<Json>()>;

    // utilisateurUuid: the signed-in user, as the session read it.
    ContexteLocal(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid,
                  std::optional<QString> utilisateurUuid = std::nullopt);

    AppDatabase &base() const { return _db; }
    QDateTime maintenant() const { return _horloge(); }
    QString nouvelUuid() const { return _uuid(); }
    const std::optional<QString> &utilisateurUuid() const { return _utilisateur; }

    QSet<QString> mesDroits() const;
    bool aUnDroit(const QStringList &codes) const;
    // Refuses with "droit_insuffisant" unless the user holds one of the codes.
    void exiger(const QStringList &codes) const;
    // Whether the user belongs to the system group, read at each call so that
    // a refreshed group applies at once.
    bool groupeSysteme() const;

    // The local change and its outbox row, all or nothing; errors reach the
    // caller unchanged. annulation: the undo snapshot, none for a change that
    // touches no local row.
    void operer(TypeOperation type, Json payload, std::optional<Json> annulation,
                const std::function<void()> &changement) const;
    // The same, the undo entries read inside the transaction before the
    // change: a pull landing between the checks and the write cannot make
    // the snapshot differ from the rows the change replaces.
    void operer(TypeOperation type, Json payload, const Instantanes &instantanes,
                const std::function<void()> &changement) const;
    // A request for the server alone, which writes no local row: its outbox
    // row with an empty undo snapshot, in a transaction of its own.
    void demander(TypeOperation type, const Json &payload) const;
    // Queue only: the outbox row and nothing else, without undo snapshot, for
    // what the server applies and the pull brings back; gives its uuid.
    QString enfiler(TypeOperation type, const Json &payload) const;

private:
    AppDatabase &_db;
    Horloge _horloge;
    GenerateurUuid _uuid;
    std::optional<QString> _utilisateur;
};
