#pragma once

#include <QString>

#include <optional>
#include <vector>

class BaseDeDonnees;

// A server table of the treasury history whose records share a local table
// with others, told apart there by the column nature: the movements of the
// safes, counters and accounts, and the operations of the safes and accounts
// that wait for a decision.
struct TresorerieNature
{
    QString tableServeur;
    QString tableLocale;
    QString nature;

    static const std::vector<TresorerieNature> &toutes();
    // None for a server table that has a local table of its own.
    static std::optional<TresorerieNature> de(const QString &tableServeur);

    // Deletes the rows of this server table alone, as the company history
    // does when the user may no longer receive it; returns how many.
    int effacer(BaseDeDonnees &base) const;
};
