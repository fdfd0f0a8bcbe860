#pragma once

#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class AppDatabase;

// Puts back the rows of an undo snapshot (see InstantaneAnnulation) when the
// server refused its operation. Only the tables a snapshot may name are
// known; an entry naming any other restores nothing, and no name from a
// snapshot ever reaches SQL. Runs inside the caller's transaction: every
// entry writes in a savepoint of its own.
class RestaurationAnnulation
{
public:
    explicit RestaurationAnnulation(AppDatabase &base);

    // Restores the entries of the snapshot text. The entries come back in
    // the order written, so that rows return in the order the snapshot
    // lists them; an entry for a row (or a natural key) that an earlier
    // entry restored is passed over, since the earlier one holds the state
    // before the change. An entry that fails is rolled back alone,
    // journalled at level "erreur", and the others go on; returns the number
    // that failed. A text that cannot be taken apart fails
    // ("instantane_invalide") before anything is written.
    int restaurer(const QString &texte);

    // One entry {"table", "uuid", "ligne"}: checked whole, then the row of
    // that key is deleted and "ligne" written back, replacing the row that
    // holds its natural key, if any; a sale only gets its state back. Fails
    // ("instantane_invalide", "json_invalide" or the database's refusal)
    // with nothing written.
    void restaurerEntree(const nlohmann::ordered_json &entree);

private:
    struct Etape
    {
        std::function<void()> ecrire;
        // The rows the step puts back: its key and its row's natural key.
        QSet<QString> lignes;
    };

    // Reads and checks the entry without writing; none for a table outside
    // the restore.
    std::optional<Etape> _preparer(const nlohmann::ordered_json &entree);

    AppDatabase &_base;
};
