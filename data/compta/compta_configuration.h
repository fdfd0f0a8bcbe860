#pragma once

#include "data/tables/compta.h"

#include <functional>
#include <optional>
#include <vector>

// One accounting role: its key, the account used while no row holds the key
// (the OHADA chart), and its label.
struct RoleComptable
{
    QString cle;
    QString compteParDefaut;
    QString libelle;
};

// The account of each accounting role, kept as one row per key `cle`: no
// constraint holds that, the two writers below do. A key keeps its row (and
// its uuid) across the workstation's changes; the server's row for a key
// replaces any other row of that key.
class ComptaConfiguration
{
public:
    // A write on the workstation: the row as it was (none for a new key),
    // which the undo snapshot holds, and the row written.
    struct Ecriture
    {
        std::optional<ComptaConfigLocale> avant;
        ComptaConfigLocale apres;
    };

    ComptaConfiguration(BaseDeDonnees &base, const ComptaConfigsLocalesTable &table);

    // The fourteen roles, in the order in which they are listed.
    static const std::vector<RoleComptable> &roles();

    std::optional<ComptaConfigLocale> ligne(const QString &cle) const;
    // The configured account, else the role's default; none for a key that
    // is neither configured nor a role.
    std::optional<QString> compte(const QString &cle) const;

    // Writes the key's account under the uuid of its row, or under a new one
    // when the key has none. The caller has checked the value and runs this
    // in the transaction of its outbox operation.
    Ecriture definir(const QString &cle, const QString &valeur, const std::function<QString()> &nouvelUuid);
    // The server's row: first deletes the other rows of its key, then
    // inserts it or replaces the row of its uuid.
    void appliquerServeur(const ComptaConfigLocale &ligne);

private:
    BaseDeDonnees &_base;
    const ComptaConfigsLocalesTable &_table;
};
