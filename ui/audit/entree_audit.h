#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One request of the server's audit journal. A field the server left out,
// sent null or sent in a form that does not read is empty: an odd entry
// still shows.
struct EntreeAudit
{
    // Local time.
    std::optional<QDateTime> date;
    QString utilisateur;
    QString methode;
    std::optional<QString> route;
    QString chemin;
    std::optional<int> statutHttp;

    static EntreeAudit depuis(const nlohmann::ordered_json &objet);

    // The route's label when it has one, else the method and the path.
    QString action() const;
    // 400 and above; an entry without status went through.
    bool enEchec() const;
    // The search, trimmed and in any case, found in the user, the action or
    // the path; an empty search finds every entry.
    bool correspond(const QString &recherche) const;
};

// The "entrees" of a reply of the journal, in its order; none when the
// member is missing or is not a list.
std::vector<EntreeAudit> entreesAudit(const nlohmann::ordered_json &reponse);
