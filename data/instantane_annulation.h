#pragma once

#include "data/donnees_exception.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The undo snapshot stored with an outbox operation: the rows the change
// touched, as they were just before it. One entry is {"table", "uuid",
// "ligne"}: "uuid" holds the row's key whatever its key column (a code for
// the code-keyed tables), "ligne" the row's JSON form, or null for a row the
// change created. Several entries go in {"multi": [...]}, in the order in
// which the change touched them.
class InstantaneAnnulation
{
public:
    InstantaneAnnulation() = delete;

    static nlohmann::ordered_json entree(const QString &table, const QString &cle, nlohmann::ordered_json ligne);
    template<class T>
    static nlohmann::ordered_json entree(const T &table, const QString &cle,
                                         const std::optional<typename T::Ligne> &ligne)
    {
        return entree(table.nomSql(), cle, ligne ? ligne->toJson() : nlohmann::ordered_json());
    }
    // The entry of the row as it stands now, "ligne" null when there is none:
    // read inside the write's transaction, it holds what the change replaces.
    template<class T>
    static nlohmann::ordered_json actuelle(const T &table, const QString &cle)
    {
        return entree(table, cle, table.trouver(cle));
    }
    static nlohmann::ordered_json multi(std::vector<nlohmann::ordered_json> entrees);

    // The entries of a stored snapshot, in the order written. Fails
    // ("instantane_invalide") when the text is not JSON, its top level not an
    // object, or its "multi" list holds something other than an object; a
    // "multi" that is not a list leaves the object as the one entry.
    static std::vector<nlohmann::ordered_json> entrees(const QString &texte);

    // The refusal of a snapshot or entry that does not have this form.
    static DonneesException invalide(const QString &details);
};
