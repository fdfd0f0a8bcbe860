#pragma once

#include <QHash>
#include <QString>

#include <optional>

class AppDatabase;

// The names of every safe and account, read whole once per list, to name
// what a request or a remittance points to.
class NomsCaisses
{
public:
    static NomsCaisses lire(AppDatabase &db);

    // The safe's name for the nature "coffre", else the account's; "—" when
    // the workstation has no such row.
    QString nom(const QString &nature, const std::optional<QString> &uuid) const;

private:
    QHash<QString, QString> _coffres;
    QHash<QString, QString> _comptes;
};
