#pragma once

#include <QHash>
#include <QString>

class AppDatabase;

// What the workstation's own treasury operations, not yet shown by the
// pulled balances, add to each safe, counter and account, in minor units of
// the base currency. A box no such operation touches has no entry. The
// operations that will wait for a decision move nothing until decided, so
// they are left out, as their author's rights make them.
struct SoldesEstimes
{
    QHash<QString, qint64> coffres;
    QHash<QString, qint64> guichets;
    QHash<QString, qint64> comptes;

    qint64 deltaCoffre(const QString &uuid) const { return coffres.value(uuid); }
    qint64 deltaGuichet(const QString &uuid) const { return guichets.value(uuid); }
    qint64 deltaCompte(const QString &uuid) const { return comptes.value(uuid); }

    // Afresh at each call.
    static SoldesEstimes calculer(AppDatabase &db);
};
